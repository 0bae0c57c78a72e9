// What every menu scene shares, seen through the confirmations: the system
// sound slots, the focus sound, and the cursor left to the scene below.
#include "MenuFixture.h"
#include "scene/GameEnd/CSceneGameEnd.h"

using menutest::MenuApp;

namespace {

class MenuFrame : public MenuApp {};

TEST_F(MenuFrame, SlotsZeroOneThreeFourSoundAndTwoIsSilent) {
    Start();
    StopSounds();
    for (unsigned slot : {0u, 1u, 2u, 3u, 4u}) {
        app->GetSEPlayer().Play(slot, 1);
        EXPECT_EQ(Playing(slot), slot != 2) << "slot " << slot;
        app->GetSEPlayer().Stop(slot);
    }
}

TEST_F(MenuFrame, HoverOnTheFocusedButtonIsSilentAndMovingPlaysTheFocusSoundOnce) {
    Start();
    Close();
    Frames(2);
    ASSERT_NE(Admin().GetTopScene(), nullptr);
    StopSounds();
    Move(235 + 30, 245);  // onto yes
    Frame();
    EXPECT_TRUE(Playing(4));
    StopSounds();
    Move(235 + 50, 240);  // still yes
    Frames(2);
    EXPECT_FALSE(Playing(4));
    Move(335 + 30, 245);  // onto no
    Frame();
    EXPECT_TRUE(Playing(4));
    StopSounds();
    Frames(2);
    EXPECT_FALSE(Playing(4));  // once
}

TEST_F(MenuFrame, ArrowKeysMoveBetweenTheButtonsWithTheFocusSound) {
    Start();
    Close();
    Frames(2);
    Move(235 + 30, 245);
    Frame();
    StopSounds();
    Key(39);  // right: from yes to no
    Frame();
    EXPECT_TRUE(Playing(4));
    StopSounds();
    Key(39);  // no has no right neighbour
    Frame();
    EXPECT_FALSE(Playing(4));
    Key(13);  // Enter on no closes
    Frames(3);
    EXPECT_EQ(Admin().GetTopScene(), nullptr);
}

TEST_F(MenuFrame, QuestionOverTheStoryClosedLeavesTheCursorHidden) {
    Start(true);
    EXPECT_EQ(app->GetMouse().GetCursor(), -1);
    const std::size_t depth = app->GetMouse().GetStackSize();
    storyScene->Ask(SceneNo::GameEnd);
    Frames(2);
    EXPECT_EQ(app->GetMouse().GetCursor(), 0);
    EXPECT_EQ(app->GetMouse().GetStackSize(), depth + 1);
    Key(27);
    Frames(3);
    EXPECT_EQ(app->GetMouse().GetCursor(), -1);
    EXPECT_EQ(app->GetMouse().GetStackSize(), depth);
}

}  // namespace
