// The stamp card over the story: the stamps earned and where they stand,
// and closing it with the back button, Esc or the right button.
#include "MenuFixture.h"
#include "scene/Stamp/CSceneStamp.h"

using menutest::MenuApp;

namespace {

// Open works through storyScene, so a test calls Start(true) first. It then asks for the stamp
// card and checks that it runs as the interrupt scene over the story.
class SceneStamp : public MenuApp {
protected:
    void WriteFiles() override {
        MenuApp::WriteFiles();
        menutest::WritePicture("system/Stamp/parts01.png", 512, 512);
    }
    void Open() {
        storyScene->Ask(SceneNo::Stamp);
        Frames(2);
        ASSERT_NE(std::dynamic_pointer_cast<CSceneStamp>(Admin().GetInterruptScene()), nullptr);
    }
};

TEST_F(SceneStamp, NoStampEarnedDrawsTheButtonOnly) {
    Start(true);
    Open();
    // Drops the draws made while opening, so a count of 1 means one draw in a single frame.
    ClearDraws();
    Frame();
    EXPECT_EQ(driver->Count("DrawTextuer2D(250,420,360,40,500,80,0,0)"), 1);
    EXPECT_EQ(driver->Count("DrawTextuer2D(150,"), 0);
    EXPECT_EQ(driver->Count("DrawTextuer2D(372,"), 0);
}

TEST_F(SceneStamp, StampsZeroAndEightStandTopLeftAndBottomRight) {
    Start(true);
    // Both stamps are set before Open, so the card finds them from its first frame.
    app->GetSystemData().SetStamp(0);
    app->GetSystemData().SetStamp(8);
    Open();
    ClearDraws();
    Frame();
    EXPECT_EQ(driver->Count("DrawTextuer2D(150,50,0,0,120,120,0,0)"), 1);
    // The source cells are 120 pixels wide and high: stamp 8 is column 2, row 2, hence 240,240 to
    // 360,360.
    EXPECT_EQ(driver->Count("DrawTextuer2D(372,275,240,240,360,360,0,0)"), 1);
    EXPECT_EQ(driver->Count("DrawTextuer2D(260,"), 0);
}

struct CloseCase {
    const char* name;
    int how;
};
class StampCloses : public SceneStamp, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(StampCloses, WithTheCancelSoundBackToTheStory) {
    Start(true);
    Open();
    EXPECT_EQ(app->GetMouse().GetCursor(), 0);
    // Silences the opening, so that sound 1 below can only come from closing.
    StopSounds();
    switch (GetParam().how) {
        case 0: Click(250 + 60, 420 + 20); break;
        case 1: Key(27); break;
        default: RightClick(20, 20); break;
    }
    Frames(3);
    EXPECT_TRUE(Playing(1));
    EXPECT_EQ(Admin().GetInterruptScene(), nullptr);
    EXPECT_EQ(storyScene->resumes, 1);
    EXPECT_EQ(app->GetMouse().GetCursor(), -1);
}

INSTANTIATE_TEST_SUITE_P(SceneStamp, StampCloses,
                         ::testing::Values(CloseCase{"BackButton", 0}, CloseCase{"Escape", 1},
                                           CloseCase{"RightButton", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneStamp, HoverOnTheButtonPlaysTheFocusSoundOnce) {
    Start(true);
    Open();
    StopSounds();
    Move(250 + 30, 420 + 20);
    Frame();
    EXPECT_TRUE(Playing(4));
    StopSounds();
    // Still inside the button, which is 140 wide from x = 250, so moving within it is no new
    // entry.
    Move(250 + 90, 420 + 20);
    Frames(2);
    EXPECT_FALSE(Playing(4));
}

}  // namespace
