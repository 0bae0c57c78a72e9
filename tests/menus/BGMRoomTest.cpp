// The music room under the real scene manager: rows and the tracks they
// play, stepping, the play states, pages, leaving, and the music player's
// streams (cross-fade or not) as the sound mixer sees them.
#include <chrono>
#include <functional>
#include <thread>

#include "MenuFixture.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "scene/BGM/BGM_ButtonListener.h"
#include "scene/BGM/CSceneBGM.h"
#include "scene/BGM/CSceneBGMImpl.h"
#include "scene/Menu/MenuFrame.h"

using menutest::BlankScene;
using menutest::MenuApp;

namespace {

// Drives the music room with simulated clicks, pointer moves and keys, then checks it from three
// sides: the room's own state, the player's track number and the mixer's count of playing streams.
// Open has to run first in each test, since it starts the app, registers the scenes and enters the
// room that the other helpers reach through Room. Room state is checked after stepping frames, but
// stream counts are polled in real time. The parameterized suites below reuse these helpers for
// the row-to-track table, arrow-key focus and the two ways out.
class SceneBGM : public MenuApp {
protected:
    void WriteFiles() override {
        MenuApp::WriteFiles();
        menutest::WritePicture("system/BGM/parts01.png", 512, 512);
        std::string table;
        // File number and track number are kept equal, so a test can tell from Track alone which
        // file was started. For t = 7 the line reads #track 7, 0, 0, "bgm\t7.wav".
        for (int t = 1; t <= 39; ++t) {
            const std::string file = "bgm/t" + std::to_string(t) + ".wav";
            menutest::WriteSound(dir.Path() / file, 22050);
            table += "#track " + std::to_string(t) + ", 0, 0, \"bgm\\t" + std::to_string(t) +
                     ".wav\"\r\n";
        }
        dir.WriteFile("system/BGMDATA.txt", table);
    }
    // The before hook runs when the app exists but the room does not, so a test can leave the
    // player in a state that the room must deal with on entry.
    void Open(const std::function<void()>& before = {}) {
        Start();
        Admin().SetMaker(SceneNo::BGM, [] { return std::make_shared<CSceneBGM>(); });
        Admin().SetMaker(SceneNo::Tittle, [this] {
            auto s = std::make_shared<BlankScene>(SceneNo::Tittle);
            blanks.push_back(s);
            return s;
        });
        if (before) before();
        Admin().ChangeScene(SceneNo::BGM, nullptr, 0);
        Frame();
        ASSERT_NE(Room(), nullptr);
    }
    // Gives null once the main scene is something other than the music room. The pointer belongs
    // to the scene, so fetch it again after a scene change rather than keeping it.
    CSceneBGMImpl* Room() {
        auto scene = std::dynamic_pointer_cast<CSceneBGM>(Admin().GetMainScene());
        return scene ? scene->GetImpl() : nullptr;
    }
    void ClickAt(int x, int y) {
        Click(x, y);
        // The click needs a frame to take effect before the caller looks at the room.
        Frame();
    }
    // Rows stand in two columns of twelve, 22 pixels apart. k counts within the shown page, not
    // the whole list: row 14 is the third of the right column, clicked at (430, 149).
    void ClickRow(int k) { ClickAt((k < 12 ? 50 : 330) + 100, 95 + 22 * (k % 12) + 10); }
    // The round controls 3-7 by their centre.
    void ClickRound(int id) {
        // Left edges indexed by control id; the first three entries are fillers because the round
        // controls start at 3.
        static const int x[8] = {0, 0, 0, 220, 380, 260, 300, 340};
        ClickAt(x[id] + 20, 408);
    }
    void ClickPage(int page) { ClickAt((page == 0 ? 479 : 537) + 20, 60); }
    // The cast is unchecked, so pass only ids of check buttons; the controls also include plain
    // buttons.
    QelSDK::CGUICheckButton* State(int id) {
        return static_cast<QelSDK::CGUICheckButton*>(Room()->GetControl(id));
    }
    int Track() { return app->GetBGMPlayer().GetTrack(); }
    // A point inside a part: controls 0-7 and the shown rows (8 + k).
    std::pair<int, int> PointOf(int id) {
        // Control points match those of the click helpers: id 3 is at x 240, which is 220 + 20 in
        // ClickRound. Id 20 is row 12, the top of the right column, at (430, 105).
        static const int x[8] = {570, 499, 557, 240, 400, 280, 320, 360};
        static const int y[8] = {445, 60, 60, 408, 408, 408, 408, 408};
        if (id < 8) return {x[id], y[id]};
        const int k = id - 8;
        return {(k < 12 ? 50 : 330) + 100, 95 + 22 * (k % 12) + 10};
    }
    // The part whose listener shows the focus; -1 none.
    int Focused() {
        // Plain buttons, play-state buttons and rows each have their own listener class, so each
        // kind needs its own cast. Row ids are relative to the shown page.
        for (int id = 0; id < 8; ++id) {
            QelSDK::CGUIParts* part = Room()->GetControl(id);
            if (auto* b = dynamic_cast<QelSDK::CGUIButton*>(part)) {
                auto l = std::dynamic_pointer_cast<BGM_RectButtonListener>(b->GetListener());
                if (l && l->IsFocused()) return id;
            } else if (auto* c = dynamic_cast<QelSDK::CGUICheckButton*>(part)) {
                auto l = std::dynamic_pointer_cast<BGM_PlayCheckListener>(c->GetListener());
                if (l && l->IsFocused()) return id;
            }
        }
        for (int k = 0; k < Room()->GetRowCount(); ++k) {
            auto l = std::dynamic_pointer_cast<BGM_TrackCheckListener>(
                Room()->GetRow(k)->GetListener());
            if (l && l->IsFocused()) return CSceneBGMImpl::kFirstRow + k;
        }
        return -1;
    }
    // The music's streams playing now: the mixer's voices less the system
    // sounds (stopped here) and the primary buffer's silent loop.
    int Streams() {
        auto mixer = platform::CurrentAudioMixer();
        // The -1 for a missing mixer matches no count a test waits for, so the wait fails instead
        // of passing as silence.
        return mixer ? mixer->PlayingCount() - 1 : -1;
    }
    // Waits up to three seconds of real time (the music player's worker
    // keeps its own clock) for the stream count.
    bool WaitForStreams(int n) {
        // System sounds would be counted as streams, so they are stopped before polling. The wait
        // ends at the first match: it shows that the count was reached, not that it lasts.
        StopSounds();
        for (int i = 0; i < 300; ++i) {
            if (Streams() == n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The largest stream count seen over a fifth of a second.
    int MostStreams() {
        // Twenty samples 10 ms apart catch a short overlap that WaitForStreams could miss by
        // returning early.
        StopSounds();
        int most = 0;
        for (int i = 0; i < 20; ++i) {
            most = std::max(most, Streams());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return most;
    }
};

TEST_F(SceneBGM, StartsSilentOnTheFirstTrackStopped) {
    // Track 38 is already playing on entry, so the silence checked below shows that the room
    // stopped it.
    Open([this] { app->GetBGMPlayer().Play(38, 0, true); });
    EXPECT_EQ(Room()->GetCursor(), 0);
    EXPECT_EQ(Room()->GetPage(), 0);
    EXPECT_EQ(Room()->GetPlayState(), CSceneBGMImpl::kStopped);
    EXPECT_EQ(Room()->GetRowCount(), 24);
    EXPECT_TRUE(Room()->GetRow(0)->IsCheck());
    // The selected row is checked and disabled together.
    EXPECT_FALSE(Room()->GetRow(0)->IsEnable());
    EXPECT_EQ(Track(), -1);
    EXPECT_TRUE(WaitForStreams(0));
    // Stopped: stop chosen, pause unavailable, play available.
    EXPECT_TRUE(State(CSceneBGMImpl::kStop)->IsCheck());
    EXPECT_FALSE(State(CSceneBGMImpl::kStop)->IsEnable());
    EXPECT_FALSE(State(CSceneBGMImpl::kPause)->IsEnable());
    EXPECT_TRUE(State(CSceneBGMImpl::kPlay)->IsEnable());
}

// row is the position on the page and cursor the position in the whole list, 24 * page + row: row
// 5 of page 1 is cursor 29.
struct RowCase {
    int page;
    int row;
    int cursor;
    int track;
};
class BGMRows : public SceneBGM, public ::testing::WithParamInterface<RowCase> {};

TEST_P(BGMRows, PlayTheirTrack) {
    const RowCase& c = GetParam();
    Open();
    // The room opens on page 0, and ClickRow hits whichever page is shown, so the tab must come
    // first.
    if (c.page == 1) ClickPage(1);
    ASSERT_EQ(Room()->GetPage(), c.page);
    ClickRow(c.row);
    EXPECT_EQ(Room()->GetCursor(), c.cursor);
    EXPECT_EQ(Track(), c.track);
    EXPECT_EQ(Room()->GetPlayState(), CSceneBGMImpl::kPlaying);
    EXPECT_TRUE(Room()->GetRow(c.row)->IsCheck());
    EXPECT_FALSE(Room()->GetRow(c.row)->IsEnable());
}

// The cases sit at column and page edges and where the order breaks. Track is cursor + 1 up to
// cursor 28, but cursor 29 plays 35, after which 30 plays 30 and 34 plays 34; from cursor 35 it is
// cursor + 1 again.
INSTANTIATE_TEST_SUITE_P(SceneBGM, BGMRows,
                         ::testing::Values(RowCase{0, 1, 1, 2}, RowCase{0, 11, 11, 12},
                                           RowCase{0, 12, 12, 13}, RowCase{0, 23, 23, 24},
                                           RowCase{1, 0, 24, 25}, RowCase{1, 4, 28, 29},
                                           RowCase{1, 5, 29, 35}, RowCase{1, 6, 30, 30},
                                           RowCase{1, 10, 34, 34}, RowCase{1, 11, 35, 36},
                                           RowCase{1, 14, 38, 39}));

TEST_F(SceneBGM, StepsStopAtBothEndsOfTheList) {
    Open();
    ClickRound(CSceneBGMImpl::kPrevious);
    EXPECT_EQ(Room()->GetCursor(), 0);
    EXPECT_EQ(Track(), -1) << "a step while stopped plays nothing";
    ClickRound(CSceneBGMImpl::kNext);
    EXPECT_EQ(Room()->GetCursor(), 1);
    EXPECT_EQ(Track(), -1);
    ClickPage(1);
    // The last row, cursor 24 + 14 = 38. Clicking it also starts play, so the steps that follow
    // change the track, unlike those above.
    ClickRow(14);
    ASSERT_EQ(Room()->GetCursor(), 38);
    ClickRound(CSceneBGMImpl::kNext);
    EXPECT_EQ(Room()->GetCursor(), 38);
    EXPECT_EQ(Track(), 39);
    ClickRound(CSceneBGMImpl::kPrevious);
    EXPECT_EQ(Room()->GetCursor(), 37);
    EXPECT_EQ(Track(), 38);
}

TEST_F(SceneBGM, NextFromTheLastRowOfPageOneCrossFadesOnPageTwo) {
    Open();
    ClickRow(23);
    ASSERT_EQ(Track(), 24);
    // The first stream must be sounding before the step; otherwise the later wait for two would
    // not show an overlap of old and new.
    ASSERT_TRUE(WaitForStreams(1));
    ClickRound(CSceneBGMImpl::kNext);
    EXPECT_EQ(Room()->GetPage(), 1);
    EXPECT_EQ(Room()->GetRowCount(), 15);
    EXPECT_EQ(Room()->GetCursor(), 24);
    EXPECT_TRUE(Room()->GetRow(0)->IsCheck());
    EXPECT_EQ(Track(), 25);
    // Both tracks sound while the old one fades out over 60 ticks.
    EXPECT_TRUE(WaitForStreams(2));
    EXPECT_TRUE(WaitForStreams(1));
}

TEST_F(SceneBGM, ARowWhilePausedStartsItsTrackWithoutAFade) {
    Open();
    ClickRow(1);
    ASSERT_TRUE(WaitForStreams(1));
    ClickRound(CSceneBGMImpl::kPause);
    EXPECT_EQ(Room()->GetPlayState(), CSceneBGMImpl::kPaused);
    EXPECT_TRUE(WaitForStreams(0));
    ClickRow(2);
    EXPECT_EQ(Track(), 3);
    EXPECT_EQ(Room()->GetPlayState(), CSceneBGMImpl::kPlaying);
    EXPECT_TRUE(WaitForStreams(1));
    // One stream throughout the sampling, where a step during play gives two.
    EXPECT_EQ(MostStreams(), 1);
}

TEST_F(SceneBGM, PauseThenPlayRestartsAndPauseTwiceResumes) {
    Open();
    ClickRow(4);
    ClickRound(CSceneBGMImpl::kPause);
    EXPECT_TRUE(State(CSceneBGMImpl::kPause)->IsCheck());
    // Pause stays enabled while chosen, unlike stop and play, because a second press resumes.
    EXPECT_TRUE(State(CSceneBGMImpl::kPause)->IsEnable());
    EXPECT_TRUE(State(CSceneBGMImpl::kPlay)->IsEnable());
    EXPECT_EQ(Track(), -1);
    // Play names the track again, from its start.
    ClickRound(CSceneBGMImpl::kPlay);
    EXPECT_EQ(Room()->GetPlayState(), CSceneBGMImpl::kPlaying);
    EXPECT_EQ(Track(), 5);
    EXPECT_TRUE(State(CSceneBGMImpl::kPlay)->IsCheck());
    EXPECT_FALSE(State(CSceneBGMImpl::kPlay)->IsEnable());
    EXPECT_TRUE(WaitForStreams(1));

    ClickRound(CSceneBGMImpl::kPause);
    EXPECT_TRUE(WaitForStreams(0));
    // The second pause resumes the stopped stream, which is the current
    // track again.
    ClickRound(CSceneBGMImpl::kPause);
    EXPECT_EQ(Room()->GetPlayState(), CSceneBGMImpl::kPlaying);
    EXPECT_EQ(Track(), 5);
    EXPECT_FALSE(State(CSceneBGMImpl::kPause)->IsCheck());
    EXPECT_TRUE(WaitForStreams(1));
}

TEST_F(SceneBGM, StopEndsTheMusicAndAStepAfterItPlaysNothing) {
    Open();
    ClickRow(6);
    ClickRound(CSceneBGMImpl::kStop);
    EXPECT_EQ(Room()->GetPlayState(), CSceneBGMImpl::kStopped);
    EXPECT_EQ(Track(), -1);
    EXPECT_TRUE(WaitForStreams(0));
    ClickRound(CSceneBGMImpl::kNext);
    EXPECT_EQ(Room()->GetCursor(), 7);
    EXPECT_EQ(Track(), -1);
}

TEST_F(SceneBGM, PageTabsShowTheirRowsAndTheCursorsRowOnlyOnItsPage) {
    Open();
    ClickPage(1);
    EXPECT_EQ(Room()->GetPage(), 1);
    EXPECT_EQ(Room()->GetRowCount(), 15);
    // The cursor is still 0, which lies on the other page; row 0 here stands for cursor 24.
    for (int k = 0; k < 15; ++k) EXPECT_FALSE(Room()->GetRow(k)->IsCheck()) << k;
    ClickPage(0);
    EXPECT_EQ(Room()->GetPage(), 0);
    EXPECT_TRUE(Room()->GetRow(0)->IsCheck());
    EXPECT_EQ(Track(), -1);
}

// from and to are part ids as in PointOf: controls 0-7, then rows from 8.
struct ArrowCase {
    int from;
    unsigned key;  // 37 left, 38 up, 39 right, 40 down
    int to;
};
class BGMArrows : public SceneBGM, public ::testing::WithParamInterface<ArrowCase> {};

// Stopped, with row 0 selected: stop, pause and row 0 (id 8) are disabled
// and walked past.
TEST_P(BGMArrows, MoveTheFocusAlongTheNeighbours) {
    const ArrowCase& c = GetParam();
    Open();
    const auto [x, y] = PointOf(c.from);
    Move(x, y);
    Frame();
    // Confirms that the pointer set the starting focus, so a wrong result after the key is the
    // key's doing.
    ASSERT_EQ(Focused(), c.from);
    Key(c.key);
    Frame();
    EXPECT_EQ(Focused(), c.to);
}

// From 6 at x 320, left passes the disabled 5 at 280 and lands on 3 at 240. From 9, up passes row
// 0 and reaches tab 1. From 20, left meets only the disabled row 0, so the focus stays at 20.
INSTANTIATE_TEST_SUITE_P(
    SceneBGM, BGMArrows,
    ::testing::Values(ArrowCase{6, 37, 3}, ArrowCase{6, 38, 31}, ArrowCase{0, 37, 4},
                      ArrowCase{4, 38, 31}, ArrowCase{3, 39, 6}, ArrowCase{1, 40, 20},
                      ArrowCase{2, 37, 1}, ArrowCase{9, 38, 1}, ArrowCase{10, 39, 22},
                      ArrowCase{19, 40, 3}, ArrowCase{19, 39, 31}, ArrowCase{20, 37, 20},
                      ArrowCase{31, 40, 4}, ArrowCase{31, 37, 19}));

struct LeaveCase {
    const char* name;
    bool rightButton;
};
class BGMLeave : public SceneBGM, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(BGMLeave, KeepsTheMusicPlaying) {
    Open();
    ClickRow(3);
    // Clears the sounds of the row click, so the cancel sound checked below comes from leaving.
    StopSounds();
    if (GetParam().rightButton) {
        RightClick(320, 240);
        Frame();
    } else {
        ClickAt(570, 445);
    }
    EXPECT_TRUE(Playing(MenuFrame::kCancel));
    // Runs through the whole fade with a few frames to spare before looking for the title.
    Frames(CSceneAdmin::kFadeFrames + 4);
    EXPECT_EQ(Admin().GetCurrent(), SceneNo::Tittle);
    EXPECT_EQ(Track(), 4);
}

INSTANTIATE_TEST_SUITE_P(SceneBGM, BGMLeave,
                         ::testing::Values(LeaveCase{"back", false}, LeaveCase{"right", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneBGM, HoverPlaysNoSoundButShowsTheFocusBar) {
    Open();
    // Counts the textured draws of a single frame; clearing first drops those of earlier frames.
    auto textureDraws = [this] {
        ClearDraws();
        Frame();
        int n = 0;
        for (const auto& d : driver->draws) n += d.texture != nullptr;
        return n;
    };
    // Taken before the pointer reaches a row, as the baseline for the one extra draw expected
    // under hover.
    const int before = textureDraws();
    StopSounds();
    Move(150, 95 + 22 * 5 + 10);
    Frame();
    EXPECT_FALSE(Playing(MenuFrame::kFocus));
    EXPECT_EQ(textureDraws(), before + 1) << "the focus bar under row 5's title";
}

}  // namespace
