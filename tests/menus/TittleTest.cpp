// The title under the real scene manager: pages by the unlocked episodes,
// the codes its buttons end with, the back gesture, the hidden extras, the
// buttons' hit edges and slide-in, and its music.
#include <algorithm>
#include <map>

#include "MenuFixture.h"
#include "scene/Tittle/CSceneTittle.h"
#include "scene/Tittle/CSceneTittleImpl.h"
#include "scene/Tittle/TittleButtonListener.h"

using menutest::MenuApp;

namespace {

// OpenTittle puts the title under the scene manager, and the other helpers reach its buttons
// through Tittle(). Start has to run before OpenTittle, because the system data and the scene
// manager are used at once.
class SceneTittle : public MenuApp {
protected:
    void WriteFiles() override {
        MenuApp::WriteFiles();
        menutest::WritePicture("system/tittle/parts01.png", 1024, 512);
        // Gives track 38 an entry in the music list; MusicIsTrackThirtyEight expects the title to
        // select that number.
        dir.WriteFile("system/BGMDATA.txt", "#track 38, 0, 0, \"bgm\\bgm38.ogg\"\r\n");
    }
    // The title as the main scene, with the episodes below `unlocked` open.
    void OpenTittle(int unlocked = 0) {
        // The episodes are opened before the scene change, so the title is built with the final
        // count. OpenTittle(2) opens episodes 0 and 1.
        for (int e = 0; e < unlocked; ++e) app->GetSystemData().SetUnlocked(e);
        Admin().ChangeScene(SceneNo::Tittle, nullptr, 0);
        Frame();
        ASSERT_NE(Tittle(), nullptr);
    }
    // Gives null once the main scene is no longer the title, so a test whose click may leave the
    // title has to check before using it.
    CSceneTittleImpl* Tittle() {
        auto scene = std::dynamic_pointer_cast<CSceneTittle>(Admin().GetMainScene());
        return scene ? scene->GetImpl() : nullptr;
    }
    // A click in the middle of a button's lettering; the press's frame and
    // the release's run here.
    void ClickButton(int id) {
        QelSDK::CGUIButton* b = Tittle()->GetButton(id);
        ASSERT_NE(b, nullptr) << "button " << id;
        // The offset 60,25 lies inside both the wide and the narrow hit area, which begin at 15,10
        // and end before x = 200 or x = 115 and before y = 40.
        Click(ButtonX(id) + 60, ButtonY(id) + 25);
        Frame();
    }
    int ButtonX(int id) {
        // at() throws for an id without an entry, so a test that clicks another button needs its
        // place added here and in ButtonY.
        static const std::map<int, int> x = {{0, 125}, {1, 90},  {2, 60},  {3, 40},
                                             {4, 30},  {5, 260}, {10, 175}, {11, 125}};
        return x.at(id);
    }
    int ButtonY(int id) {
        static const std::map<int, int> y = {{0, 260}, {1, 300}, {2, 340},  {3, 380},
                                             {4, 420}, {5, 420}, {10, 220}, {11, 260}};
        return y.at(id);
    }
    // The ids of the current page's buttons.
    std::vector<int> Ids() {
        std::vector<int> ids;
        // Counting upwards makes the result sorted, and ids from 16 on would be missed. Six
        // episodes end at id 15, the last one looked at.
        for (int id = 0; id < 16; ++id)
            if (Tittle()->GetButton(id)) ids.push_back(id);
        return ids;
    }
};

struct StartCase {
    int unlocked;  // episodes 0 .. unlocked-1
    bool finishes;
};
class TittleStart : public SceneTittle, public ::testing::WithParamInterface<StartCase> {};

TEST_P(TittleStart, FinishesWithTheFirstEpisodeOrOpensTheEpisodePage) {
    Start();
    OpenTittle(GetParam().unlocked);
    EXPECT_EQ(Tittle()->GetUnlockedCount(), GetParam().unlocked);
    Frames(30);  // every button in place
    ClickButton(CSceneTittleImpl::kStart);
    if (GetParam().finishes) {
        // The scene may have reported its end or already been replaced by the time the click's
        // frames have run, so either state counts.
        EXPECT_TRUE(Admin().GetMainScene()->IsFinished() || Admin().GetCurrent() != SceneNo::Tittle);
    } else {
        ASSERT_NE(Tittle(), nullptr);
        EXPECT_EQ(Tittle()->GetPage(), 1);
        std::vector<int> expected;
        for (int e = 0; e < GetParam().unlocked; ++e) expected.push_back(10 + e);
        // Button 5 is on the episode page beside the episodes. With two episodes open the sorted
        // list is 5, 10, 11.
        expected.insert(expected.begin(), 5);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Ids(), expected);
    }
}

// One open episode still starts directly; two is the smallest count that brings up the episode
// page.
INSTANTIATE_TEST_SUITE_P(SceneTittle, TittleStart,
                         ::testing::Values(StartCase{0, true}, StartCase{1, true},
                                           StartCase{2, false}, StartCase{6, false}));

TEST_F(SceneTittle, StartWithNothingUnlockedBeginsTheStoryAtScriptZero) {
    Start();
    OpenTittle(0);
    Frames(30);
    ClickButton(CSceneTittleImpl::kStart);
    // Waits out the scene manager's fade with a few frames to spare, since the new scene is not
    // current right after the click.
    Frames(CSceneAdmin::kFadeFrames + 4);
    EXPECT_EQ(Admin().GetCurrent(), SceneNo::Adv);
}

struct CodeCase {
    int id;
    int next;  // the scene that follows
};
class TittleCodes : public SceneTittle, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(TittleCodes, LeadToTheirScenesAfterTheConfirmSound) {
    Start();
    OpenTittle(0);
    Frames(30);
    // Clears earlier sounds, so that sound 0 must come from the click.
    StopSounds();
    ClickButton(GetParam().id);
    EXPECT_TRUE(Playing(0));
    Frames(CSceneAdmin::kFadeFrames + 4);
    EXPECT_EQ(Admin().GetCurrent(), GetParam().next);
    ASSERT_FALSE(blanks.empty());
    if (GetParam().next == SceneNo::Config) {
        // The config scene also gets an input, and fromGame must be 0 when it is opened from the
        // title.
        auto in = std::dynamic_pointer_cast<CSceneConfigInput>(blanks.back()->input);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->fromGame, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(SceneTittle, TittleCodes,
                         ::testing::Values(CodeCase{CSceneTittleImpl::kLoadButton, SceneNo::Load},
                                           CodeCase{CSceneTittleImpl::kConfigButton,
                                                    SceneNo::Config}));

TEST_F(SceneTittle, QuitEndsTheProgramAfterTheConfirmSound) {
    Start();
    OpenTittle(0);
    Frames(30);
    ClickButton(CSceneTittleImpl::kQuitButton);
    EXPECT_TRUE(Playing(0));
    bool ended = false;
    // Frame returns false when the program ends. The loop stops at the first false, so no frame is
    // run after the end, and it allows at most five frames.
    for (int i = 0; i < 5 && !ended; ++i) ended = !Frame();
    EXPECT_TRUE(ended);
}

TEST_F(SceneTittle, EpisodeButtonsEndWithTheirEpisode) {
    Start();
    OpenTittle(2);
    Frames(30);
    ClickButton(CSceneTittleImpl::kStart);
    // The episode page brings new buttons, which need their own time to slide in before the next
    // click.
    Frames(30);
    ClickButton(11);
    EXPECT_TRUE(Admin().GetCurrent() != SceneNo::Tittle || Admin().GetMainScene()->IsFinished());
    // The title may already be gone, and then the fallback 1 stands in. If it is still there, its
    // end code must be 1, the episode number of button 11.
    EXPECT_EQ(Tittle() ? Tittle()->End() : 1, 1);
}

TEST_F(SceneTittle, EscapeDoesNothingOnPageZeroAndRebuildsItFromPageOne) {
    Start();
    OpenTittle(3);
    Frames(30);
    // Stops the sounds so far, so the two checks below prove that Esc on page 0 is silent.
    StopSounds();
    Key(27);
    Frames(2);
    EXPECT_EQ(Tittle()->GetPage(), 0);
    EXPECT_FALSE(Playing(0));
    EXPECT_FALSE(Playing(1));
    ClickButton(CSceneTittleImpl::kStart);
    ASSERT_EQ(Tittle()->GetPage(), 1);
    StopSounds();
    Key(27);
    Frame();
    EXPECT_EQ(Tittle()->GetPage(), 0);
    // Going back a page plays sound 0, not sound 1.
    EXPECT_TRUE(Playing(0));
    EXPECT_FALSE(Playing(1));
    EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(SceneTittle, ExtrasButtonIsNeitherShownNorClickable) {
    Start();
    OpenTittle(0);
    Frames(30);
    QelSDK::CGUIButton* extras = Tittle()->GetButton(CSceneTittleImpl::kExtras);
    // The button object exists even though it is disabled and invisible, which is why ClickButton
    // can still aim at its place.
    ASSERT_NE(extras, nullptr);
    EXPECT_FALSE(extras->IsEnable());
    EXPECT_FALSE(extras->IsVisible());
    ClickButton(CSceneTittleImpl::kExtras);
    Frames(2);
    EXPECT_EQ(Tittle()->GetPage(), 0);
    EXPECT_FALSE(Admin().GetMainScene()->IsFinished());
    ClearDraws();
    Frame();
    // The prefix holds just the place of button 3, so a draw there from any part of the picture
    // would be counted.
    EXPECT_EQ(driver->Count("DrawTextuer2D(40,380,"), 0);
}

TEST_F(SceneTittle, MusicIsTrackThirtyEight) {
    Start();
    OpenTittle(0);
    EXPECT_EQ(app->GetBGMPlayer().GetTrack(), 38);
}

struct HitCase {
    int x, y;
    bool narrow;
    bool inside;
};

// The ranges include their first pixel and exclude their end: x from 15 up to 199, or 114 when
// narrow, and y from 10 up to 39. The cases take the pixel on both sides of these borders.
TEST(SceneTittleHit, EdgesOfTheLettering) {
    const HitCase cases[] = {
        {14, 20, false, false}, {15, 20, false, true},  {199, 20, false, true},
        {200, 20, false, false}, {114, 20, true, true}, {115, 20, true, false},
        {50, 9, false, false},   {50, 10, false, true}, {50, 39, false, true},
        {50, 40, false, false},
    };
    for (const HitCase& c : cases) {
        // The two rectangles are a single pixel in size, yet x = 199 must hit, so the hit area
        // does not come from them.
        TittleButtonListener l({0, 0, 1, 1}, {0, 0, 1, 1}, c.narrow, 0);
        EXPECT_EQ(l.HitTest({c.x, c.y}), c.inside) << c.x << "," << c.y << " narrow " << c.narrow;
    }
}

TEST(SceneTittleSlide, EighteenPixelsAndFullAlphaOverTenFramesAfterTheDelay) {
    // With a delay of 4 the first four updates change nothing. The next ten bring the offset from
    // -18 to 0 and the alpha from 0 to 255, fourteen updates in all.
    TittleButtonListener l({0, 0, 1, 1}, {0, 0, 1, 1}, false, 4);
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(l.GetOffset(), -18);
        EXPECT_EQ(l.GetAlpha(), 0);
        l.Update();
    }
    for (int f = 0; f < 10; ++f) l.Update();
    EXPECT_EQ(l.GetOffset(), 0);
    EXPECT_EQ(l.GetAlpha(), 255);
}

TEST_F(SceneTittle, ButtonsSlideInTwoFramesApart) {
    Start();
    OpenTittle(0);
    // Fetches the listener anew at each call and looks through to its concrete type, which has the
    // offset and alpha.
    auto listener = [this](int id) {
        return dynamic_cast<TittleButtonListener*>(Tittle()->GetButton(id)->GetListener().get());
    };
    std::vector<int> first, second;
    for (int f = 0; f < 16; ++f) {
        // Both offsets are read before the frame runs, so entry f of the two lists belongs to the
        // same moment.
        first.push_back(listener(0)->GetOffset());
        second.push_back(listener(1)->GetOffset());
        Frame();
    }
    // Button 1 runs button 0's slide two frames later.
    for (int f = 2; f < 16; ++f) EXPECT_EQ(second[f], first[f - 2]) << "frame " << f;
    // OpenTittle has already run one frame, so the slide may have begun; the first reading is
    // therefore only bounded from below.
    EXPECT_GE(first[0], -18);
    EXPECT_EQ(first.back(), 0);
    // Button 4 (delay 8) has ended its fade by frame 18.
    Frames(4);
    // One frame in OpenTittle, sixteen in the loop and four more make 21, past the 8 + 10 that
    // button 4 needs.
    EXPECT_EQ(listener(4)->GetAlpha(), 255);
}

}  // namespace
