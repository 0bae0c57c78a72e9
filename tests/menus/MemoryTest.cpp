// The scene-replay gallery under the real scene manager: the tabs and the
// entries they end with, the back button, the music, and the round of a
// replay in the real story scene that ends back in the gallery.
#include <array>
#include <chrono>
#include <thread>

#include "MenuFixture.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "scene/Memory/CSceneMemory.h"
#include "scene/Memory/CSceneMemoryImpl.h"
#include "scene/Menu/MenuFrame.h"
#include "scene/adv/CSceneAdv.h"

using menutest::BlankScene;
using menutest::MenuApp;

namespace {

constexpr std::array<std::array<int, 2>, 8> kEntryAt = {{
    {222, 110},
    {322, 110},
    {422, 110},
    {522, 110},
    {222, 190},
    {322, 190},
    {422, 190},
    {522, 190},
}};

class SceneMemory : public MenuApp {
protected:
    void WriteFiles() override {
        MenuApp::WriteFiles();
        menutest::WritePicture("system/memory/parts01.png", 512, 512);
        for (int sheet = 11; sheet <= 16; ++sheet)
            menutest::WritePicture("system/memory/parts" + std::to_string(sheet) + ".png", 384,
                                   160);
        menutest::WriteSound(dir.Path() / "bgm/bgm38.wav");
        dir.WriteFile("system/BGMDATA.txt", "#track 38, 0, 0, \"bgm\\bgm38.wav\"\r\n");
    }
    // The real gallery on the given tab; the story and the title are blank
    // scenes that keep their input.
    void Open(int tab) {
        Start();
        Admin().SetMaker(SceneNo::Memory, [] { return std::make_shared<CSceneMemory>(); });
        for (int n : {SceneNo::Adv, SceneNo::Tittle})
            Admin().SetMaker(n, [this, n] {
                auto s = std::make_shared<BlankScene>(n);
                blanks.push_back(s);
                return s;
            });
        Admin().ChangeScene(SceneNo::Memory, std::make_shared<CSceneMemoryInput>(tab), 0);
        Frame();
        ASSERT_NE(Gallery(), nullptr);
    }
    CSceneMemoryImpl* Gallery() {
        auto scene = std::dynamic_pointer_cast<CSceneMemory>(Admin().GetMainScene());
        return scene ? scene->GetImpl() : nullptr;
    }
    void ClickEntry(int part) {
        Click(kEntryAt[part - 1][0] + 48, kEntryAt[part - 1][1] + 40);
        Frame();
    }
    void ClickTab(int tab) {
        Click(87 + 87 * tab + 25, 82);
        Frame();
    }
    void ClickBack() {
        Click(570, 447);
        Frame();
    }
    // The music's streams playing now: the mixer's voices less the primary
    // buffer's silent loop (the system sounds stopped).
    int Streams() {
        StopSounds();
        auto mixer = platform::CurrentAudioMixer();
        return mixer ? mixer->PlayingCount() - 1 : -1;
    }
    // Waits up to three seconds of real time (the music player's worker
    // keeps its own clock) for the stream count.
    bool WaitForStreams(int n) {
        for (int i = 0; i < 300; ++i) {
            if (Streams() == n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The story's input once the change to it is over.
    std::shared_ptr<CSceneAdvInput> StoryInput() {
        Frames(CSceneAdmin::kFadeFrames + 4);
        if (Admin().GetCurrent() != SceneNo::Adv || blanks.empty()) return nullptr;
        return std::dynamic_pointer_cast<CSceneAdvInput>(blanks.back()->input);
    }
};

struct TabCase {
    int tab;
    int entries;
    int firstEntry;
    int script;  // of the tab's last entry
};
class MemoryTabs : public SceneMemory, public ::testing::WithParamInterface<TabCase> {};

TEST_P(MemoryTabs, ShowTheirEntriesAndTheLastEndsWithItsEntry) {
    const TabCase& c = GetParam();
    Open(c.tab);
    EXPECT_EQ(Gallery()->GetTab(), c.tab);
    EXPECT_EQ(Gallery()->GetEntryCount(), c.entries);
    for (int part = 1; part <= 8; ++part)
        EXPECT_EQ(Gallery()->GetEntry(part) != nullptr, part <= c.entries) << "part " << part;
    StopSounds();
    ClickEntry(c.entries);
    EXPECT_TRUE(Playing(MenuFrame::kConfirm));
    auto input = StoryInput();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->memoryEntry, c.firstEntry + c.entries - 1);
    EXPECT_EQ(input->scriptNo, c.script);
    EXPECT_EQ(Admin().GetMemoryPage(), c.tab + 1);
}

INSTANTIATE_TEST_SUITE_P(SceneMemory, MemoryTabs,
                         ::testing::Values(TabCase{0, 6, 1, 77}, TabCase{1, 5, 7, 73},
                                           TabCase{2, 3, 12, 75}, TabCase{3, 3, 15, 74},
                                           TabCase{4, 3, 18, 76}, TabCase{5, 2, 21, 72}));

TEST_F(SceneMemory, TabFoursSecondEntryEndsWithNineteenAndFadesTheMusicOut) {
    Open(4);
    EXPECT_EQ(app->GetBGMPlayer().GetTrack(), CSceneMemoryImpl::kMusicTrack);
    ASSERT_TRUE(WaitForStreams(1));
    ClickEntry(2);
    EXPECT_TRUE(Admin().GetMainScene()->IsFinished());
    EXPECT_EQ(app->GetBGMPlayer().GetTrack(), -1);
    // A fade over 60 ticks of at least 16 ms: the music still sounds at
    // first, then ends.
    EXPECT_EQ(Streams(), 1);
    EXPECT_TRUE(WaitForStreams(0));
    auto input = StoryInput();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->memoryEntry, 19);
}

TEST_F(SceneMemory, BackEndsWithTheCancelSoundAndKeepsTheMusic) {
    Open(0);
    StopSounds();
    ClickBack();
    EXPECT_TRUE(Playing(MenuFrame::kCancel));
    EXPECT_FALSE(Playing(MenuFrame::kConfirm));
    Frames(CSceneAdmin::kFadeFrames + 4);
    EXPECT_EQ(Admin().GetCurrent(), SceneNo::Tittle);
    EXPECT_EQ(app->GetBGMPlayer().GetTrack(), CSceneMemoryImpl::kMusicTrack);
    EXPECT_EQ(Admin().GetMemoryPage(), 0);
}

TEST_F(SceneMemory, TheOpenTabIsCheckedAndCannotBeChosenAgain) {
    Open(4);
    for (int t = 0; t < CSceneMemoryImpl::kTabs; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(Gallery()->GetTabButton(t)->IsCheck(), t == 4);
        EXPECT_EQ(Gallery()->GetTabButton(t)->IsEnable(), t != 4);
        EXPECT_TRUE(Gallery()->GetTabButton(t)->IsVisible());
    }
    QelSDK::CGUIButton* before = Gallery()->GetEntry(1);
    StopSounds();
    ClickTab(4);
    EXPECT_FALSE(Playing(MenuFrame::kConfirm));
    EXPECT_EQ(Gallery()->GetEntry(1), before) << "the page was not made again";

    ClickTab(1);
    EXPECT_TRUE(Playing(MenuFrame::kConfirm));
    EXPECT_EQ(Gallery()->GetTab(), 1);
    EXPECT_EQ(Gallery()->GetEntryCount(), 5);
    EXPECT_TRUE(Gallery()->GetTabButton(1)->IsCheck());
    EXPECT_FALSE(Gallery()->GetTabButton(1)->IsEnable());
    EXPECT_FALSE(Gallery()->GetTabButton(4)->IsCheck());
    EXPECT_TRUE(Gallery()->GetTabButton(4)->IsEnable());
    EXPECT_FALSE(Admin().GetMainScene()->IsFinished());
}

TEST_F(SceneMemory, ATabOutsideTheSixShowsNoEntriesAndNoCheckedTab) {
    Open(6);
    EXPECT_EQ(Gallery()->GetTab(), -1);
    EXPECT_EQ(Gallery()->GetEntryCount(), 0);
    for (int t = 0; t < CSceneMemoryImpl::kTabs; ++t) {
        EXPECT_FALSE(Gallery()->GetTabButton(t)->IsCheck());
        EXPECT_TRUE(Gallery()->GetTabButton(t)->IsEnable());
    }
    // Nothing to click where the entries stand; a tab still opens.
    ClickEntry(1);
    EXPECT_FALSE(Admin().GetMainScene()->IsFinished());
    ClickTab(2);
    EXPECT_EQ(Gallery()->GetEntryCount(), 3);
}

TEST_F(SceneMemory, EscapeAndTheRightButtonAreNotHandled) {
    Open(0);
    Key(27);
    Frame();
    RightClick(300, 300);
    Frame();
    EXPECT_FALSE(Admin().GetMainScene()->IsFinished());
    EXPECT_EQ(Admin().GetCurrent(), SceneNo::Memory);
}

TEST_F(SceneMemory, HoveringAnEntryPlaysTheFocusSoundAndVeilsIt) {
    Open(0);
    const std::uint32_t veil = 0x80FFFFFF;
    ClearDraws();
    Frame();
    EXPECT_EQ(RectsOfColour(veil), 0);
    StopSounds();
    Move(kEntryAt[2][0] + 48, kEntryAt[2][1] + 40);
    Frame();
    EXPECT_TRUE(Playing(MenuFrame::kFocus));
    ClearDraws();
    Frame();
    EXPECT_EQ(RectsOfColour(veil), 1);
    // Moving inside the focused entry plays nothing more.
    StopSounds();
    Move(kEntryAt[2][0] + 60, kEntryAt[2][1] + 30);
    Frame();
    EXPECT_FALSE(Playing(MenuFrame::kFocus));
    // The hit area leaves the sheet cell's edge out: (2, 4) lies outside.
    Move(kEntryAt[2][0] + 2, kEntryAt[2][1] + 4);
    Frame();
    ClearDraws();
    Frame();
    EXPECT_EQ(RectsOfColour(veil), 0);
}

// The real story scene plays the replay's script and its end leads back to
// the tab the entry came from.
class MemoryReplay : public SceneMemory {
protected:
    void WriteFiles() override {
        SceneMemory::WriteFiles();
        dir.WriteFile("script/script065.txt", "<Exit>\r\n");
    }
};

TEST_F(MemoryReplay, AReplayInTheStorySceneEndsBackOnItsTab) {
    Open(4);
    Admin().SetMaker(SceneNo::Adv, [] { return std::make_shared<CSceneAdv>(); });
    ClickEntry(1);  // entry 18: script 65
    bool sawStory = false;
    for (int i = 0; i < 3 * CSceneAdmin::kFadeFrames && !(sawStory && Gallery()); ++i) {
        Frame();
        sawStory = sawStory || Admin().GetCurrent() == SceneNo::Adv;
    }
    EXPECT_TRUE(sawStory);
    ASSERT_NE(Gallery(), nullptr);
    Frames(CSceneAdmin::kFadeFrames + 4);
    EXPECT_EQ(Gallery()->GetTab(), 4);
    EXPECT_EQ(Admin().GetMemoryPage(), 0);
    EXPECT_EQ(app->GetBGMPlayer().GetTrack(), CSceneMemoryImpl::kMusicTrack);
}

}  // namespace
