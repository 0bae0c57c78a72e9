// The quit and back-to-title questions under the real scene manager:
// opening, answering with the buttons, Esc and the right button, the dim,
// the question of a replay, and what they leave to the scenes below.
#include "MenuFixture.h"
#include "scene/GameEnd/CSceneGameEnd.h"
#include "scene/GameEnd/CSceneGameEndImpl.h"
#include "scene/Menu/MenuFrame.h"
#include "scene/GotoTittle/CSceneGotoTittle.h"

using menutest::MenuApp;

namespace {

constexpr std::uint32_t kDim = 0xCC000000;  // black at alpha 204
// Points inside the buttons' hit rectangles (button position + (16..76, 6..28)).
constexpr int kYesX = 235 + 40, kNoX = 335 + 40, kButtonY = 230 + 15;

class SceneGameEnd : public MenuApp {};
class SceneGotoTittle : public MenuApp {
protected:
    // The story asks for the question; it stands open after two frames.
    void OpenOverStory() {
        storyScene->Ask(SceneNo::GotoTittle);
        Frames(2);
        ASSERT_NE(std::dynamic_pointer_cast<CSceneGotoTittle>(Admin().GetInterruptScene()),
                  nullptr);
    }
};

TEST_F(SceneGameEnd, CloseButtonOpensOneDimmedQuestionWithTheConfirmSound) {
    Start();
    Close();
    Close();  // a second request in the same moment opens nothing more
    Frame();
    ASSERT_NE(std::dynamic_pointer_cast<CSceneGameEnd>(Admin().GetTopScene()), nullptr);
    EXPECT_EQ(Admin().GetMode(), CSceneAdmin::kTop);
    EXPECT_TRUE(Playing(0));
    auto first = Admin().GetTopScene();
    Close();
    ClearDraws();
    Frame();
    EXPECT_EQ(Admin().GetTopScene(), first);
    EXPECT_FALSE(quitSeen);
    EXPECT_EQ(RectsOfColour(kDim), 1);
    EXPECT_EQ(driver->Count("DrawTextuer2D(216,154,0,0,240,144,0,0)"), 1);  // the panel
    EXPECT_EQ(driver->Count("DrawTextuer2D(231,186,250,100,450,125,0,0)"), 1);  // the question
    EXPECT_EQ(driver->Count("DrawTextuer2D(235,230,240,0,324,30,0,0)"), 1);  // yes
    EXPECT_EQ(driver->Count("DrawTextuer2D(335,230,336,0,424,30,0,0)"), 1);  // no
}

TEST_F(SceneGameEnd, YesQuitsAtTheNextPumpAndAsksOnlyOnce) {
    Start();
    Close();
    Frames(2);
    StopSounds();
    Click(kYesX, kButtonY);
    Frame();
    EXPECT_TRUE(Playing(0));
    // The quit message waits in the queue: the next pump ends the loop.
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(quitSeen);
}

TEST_F(SceneGameEnd, YesClickedTwiceBeforeTheLoopEndsPostsOneQuit) {
    Start();
    CSceneGameEnd scene;
    scene.SetApp(app.get());
    CSceneGameEndImpl impl(app.get(), &scene);
    impl.Init(true);
    impl.OnGUI(ConfirmPanel::kYes, MenuFrame::kClicked);
    impl.OnGUI(ConfirmPanel::kYes, MenuFrame::kClicked);
    impl.End();
    EXPECT_FALSE(scene.IsFinished());
    EXPECT_FALSE(app->DoEvents(false));
    EXPECT_TRUE(app->DoEvents(false));  // no second quit waits behind it
}

// The answers that close the question: the scene below goes on.
struct CloseCase {
    const char* name;
    int how;  // 0 no button, 1 Esc, 2 right click
};
class GameEndCloses : public MenuApp, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(GameEndCloses, WithTheCancelSoundAndTheCursorOfTheStory) {
    Start(true);
    storyScene->Ask(SceneNo::GameEnd);
    Frames(2);
    ASSERT_NE(std::dynamic_pointer_cast<CSceneGameEnd>(Admin().GetInterruptScene()), nullptr);
    EXPECT_EQ(app->GetMouse().GetCursor(), 0);
    StopSounds();
    switch (GetParam().how) {
        case 0: Click(kNoX, kButtonY); break;
        case 1: Key(27); break;
        default: RightClick(320, 100); break;
    }
    Frames(3);
    EXPECT_EQ(Admin().GetInterruptScene(), nullptr);
    EXPECT_EQ(Admin().GetCurrent(), SceneNo::Adv);
    EXPECT_EQ(storyScene->resumes, 1);
    EXPECT_TRUE(Playing(1));
    EXPECT_FALSE(Playing(0));
    EXPECT_EQ(app->GetMouse().GetCursor(), -1);  // hidden, as the story had it
    EXPECT_FALSE(quitSeen);
}

INSTANTIATE_TEST_SUITE_P(SceneGameEnd, GameEndCloses,
                         ::testing::Values(CloseCase{"NoButton", 0}, CloseCase{"Escape", 1},
                                           CloseCase{"RightButton", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneGameEnd, TopQuestionClosedByNoLeavesTheMainSceneRunning) {
    Start(true);
    Close();
    Frames(2);
    ASSERT_NE(Admin().GetTopScene(), nullptr);
    const int before = storyScene->updates;
    Frames(3);
    EXPECT_EQ(storyScene->updates, before);  // the story waits under the question
    Click(kNoX, kButtonY);
    Frames(3);
    EXPECT_EQ(Admin().GetTopScene(), nullptr);
    EXPECT_EQ(Admin().GetMode(), CSceneAdmin::kMain);
    Frames(2);
    EXPECT_GT(storyScene->updates, before);
}

TEST_F(SceneGotoTittle, OpensSilentlyDimmedWithTheStoryQuestion) {
    Start(true);
    StopSounds();
    OpenOverStory();
    for (unsigned s = 0; s <= 4; ++s) EXPECT_FALSE(Playing(s)) << "slot " << s;
    ClearDraws();
    Frame();
    EXPECT_EQ(RectsOfColour(kDim), 1);
    EXPECT_EQ(driver->Count("DrawTextuer2D(231,186,250,125,450,150,0,0)"), 1);
    EXPECT_EQ(driver->Count("DrawTextuer2D(247,174,250,150,450,200,0,0)"), 0);
}

TEST_F(SceneGotoTittle, YesEndsTheStoryForTheTitle) {
    Start(true);
    OpenOverStory();
    StopSounds();
    Click(kYesX, kButtonY);
    Frames(2);
    EXPECT_TRUE(Playing(0));
    EXPECT_EQ(Admin().GetInterruptScene(), nullptr);
    // The fade runs, then the title stands.
    Frames(CSceneAdmin::kFadeFrames + 4);
    EXPECT_EQ(Admin().GetCurrent(), SceneNo::Tittle);
}

struct NoCase {
    const char* name;
    int how;
};
class GotoTittleNo : public SceneGotoTittle, public ::testing::WithParamInterface<NoCase> {};

TEST_P(GotoTittleNo, ReturnsToTheStoryWithTheCancelSound) {
    Start(true);
    OpenOverStory();
    StopSounds();
    switch (GetParam().how) {
        case 0: Click(kNoX, kButtonY); break;
        case 1: Key(27); break;
        default: RightClick(10, 10); break;
    }
    Frames(3);
    EXPECT_TRUE(Playing(1));
    EXPECT_EQ(Admin().GetInterruptScene(), nullptr);
    EXPECT_EQ(Admin().GetCurrent(), SceneNo::Adv);
    EXPECT_EQ(storyScene->resumes, 1);
    EXPECT_EQ(app->GetMouse().GetCursor(), -1);
}

INSTANTIATE_TEST_SUITE_P(SceneGotoTittle, GotoTittleNo,
                         ::testing::Values(NoCase{"NoButton", 0}, NoCase{"Escape", 1},
                                           NoCase{"RightButton", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneGotoTittle, DuringAReplayAsksTheReplayQuestionAndYesGoesBackToTheGallery) {
    Start(true);
    Admin().SetMemoryPage(4);  // a replay from the gallery's tab 3
    OpenOverStory();
    ClearDraws();
    Frame();
    EXPECT_EQ(driver->Count("DrawTextuer2D(247,174,250,150,450,200,0,0)"), 1);
    EXPECT_EQ(driver->Count("DrawTextuer2D(231,186,250,125,450,150,0,0)"), 0);
    Click(kYesX, kButtonY);
    Frames(CSceneAdmin::kFadeFrames + 6);
    EXPECT_EQ(Admin().GetCurrent(), SceneNo::Memory);
    ASSERT_FALSE(blanks.empty());
    auto memory = std::dynamic_pointer_cast<CSceneMemoryInput>(blanks.back()->input);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->tab, 3);
}

}  // namespace
