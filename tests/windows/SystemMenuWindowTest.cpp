// The in-game system menu: the buttons' places and pictures, replay mode,
// the entrance, clicks and their request codes and sounds.
#include <cstdio>

#include "../input/FakeInputDriver.h"
#include "QelSDK/Input/QelKeybord.h"
#include "QelSDK/Input/QelMouse.h"
#include "WindowFixture.h"
#include "scene/adv/CSystemMenuWindow.h"
#include "scene/adv/CSystemMenuWindow_ButtonListener.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Runs the system menu on a fake input driver. Opening starts the entrance, so tests let it finish
// before they aim at a button's final place.
class SystemMenuTest : public windowstest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        sound.Start(dir);
        input = std::make_shared<qeltest::FakeInputDriver>();
        ASSERT_EQ(mouse.Initialize(input), 0);
        ASSERT_EQ(keybord.Initialize(input), 0);
        menu.Init(&keybord, &mouse, &sound.se);
    }
    // The menu is updated after the devices, so that it acts on the current frame's input.
    void Frame() {
        mouse.Update();
        keybord.Update();
        menu.Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void MoveTo(int x, int y) {
        input->mouse->axes[0] = x;
        input->mouse->axes[1] = y;
    }
    void ClickAt(int x, int y) {
        MoveTo(x, y);
        Frame();
        input->mouse->buttons[0] = true;
        Frame();
        input->mouse->buttons[0] = false;
        Frame();
    }
    // The logged picture draws: x, y and the source rectangle.
    std::vector<std::string> Drawn() {
        // Empties the log, so that the list holds the pictures of this one Draw.
        Clear();
        menu.Draw(&device);
        return PictureDraws();
    }

    windowstest::SoundSlots sound;
    std::shared_ptr<qeltest::FakeInputDriver> input;
    QelSDK::CMouse mouse;
    QelSDK::CKeybord keybord;
    CSystemMenuWindow menu;
};

TEST_F(SystemMenuTest, NineButtonsSlideInOneFrameAfterAnother) {
    menu.Open(false);
    EXPECT_EQ(menu.GetRequest(), CSystemMenuWindow::kNone);
    // Before any frame: every button 18 to the right, transparent.
    EXPECT_THAT(
        Drawn(),
        ElementsAre(
            "DrawTextuer2D(372,25,0,0,200,40,0,0)", "DrawTextuer2D(387,65,0,40,200,80,0,0)",
            "DrawTextuer2D(408,103,0,80,200,120,0,0)", "DrawTextuer2D(422,144,0,120,200,160,0,0)",
            "DrawTextuer2D(432,182,0,160,200,200,0,0)", "DrawTextuer2D(437,223,0,200,200,240,0,0)",
            "DrawTextuer2D(447,261,0,240,200,280,0,0)", "DrawTextuer2D(452,302,0,280,200,320,0,0)",
            "DrawTextuer2D(457,340,0,320,200,360,0,0)"));
    // -1 means not seen yet, so the first frame that meets the condition is kept and later ones do
    // not replace it.
    std::vector<int> firstMove(CSystemMenuWindow::kButtons, -1);
    std::vector<int> settled(CSystemMenuWindow::kButtons, -1);
    for (int f = 1; f <= 30; ++f) {
        Frame();
        for (int i = 0; i < CSystemMenuWindow::kButtons; ++i) {
            auto& l = menu.GetListener(i);
            if (firstMove[i] < 0 && l.GetSlide() < 18) firstMove[i] = f;
            // Both have to be finished: the slide at 0 and the button fully opaque.
            if (settled[i] < 0 && l.GetSlide() == 0 && l.GetAlpha() == 255) settled[i] = f;
        }
    }
    // The ninth starts 8 frames after the first; each entrance takes 10.
    EXPECT_EQ(firstMove[0], 1);
    EXPECT_EQ(firstMove[8], 9);
    EXPECT_EQ(settled[0], 10);
    EXPECT_EQ(settled[8], 18);
    EXPECT_EQ(Drawn()[0], "DrawTextuer2D(354,25,0,0,200,40,0,0)");
}

TEST_F(SystemMenuTest, ReplayModeHidesSaveAndLoadAndTheLastButtonGoesBackToTheGallery) {
    menu.Open(true);
    // Longer than the 18 frames that the last of the nine buttons needs, so places and pictures
    // are final.
    Frames(20);
    std::vector<std::string> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 7u);
    // The other buttons keep their places, so the first picture is the third button's, at y 103;
    // the last takes its picture from the cell at y 450.
    EXPECT_EQ(drawn.front(), "DrawTextuer2D(390,103,0,80,200,120,0,0)");
    EXPECT_EQ(drawn.back(), "DrawTextuer2D(439,340,0,450,200,490,0,0)");
    ClickAt(354 + 10, 25 + 10);  // save: disabled
    EXPECT_EQ(menu.GetRequest(), CSystemMenuWindow::kNone);
    // Outside replay mode again: all nine, the last with its own picture.
    menu.Open(false);
    Frames(20);
    drawn = Drawn();
    // The mode belongs to each Open, so nothing of the replay layout may remain.
    ASSERT_EQ(drawn.size(), 9u);
    EXPECT_EQ(drawn.back(), "DrawTextuer2D(439,340,0,320,200,360,0,0)");
}

struct ClickCase {
    int button;
    int request;
};

// The request codes do not follow the order of the buttons: button 3 gives 5 and button 5 gives 4,
// so a code cannot be worked out from the index.
TEST_F(SystemMenuTest, EachButtonLeavesItsRequestAndPlaysTheConfirmSound) {
    const int xs[] = {354, 369, 390, 404, 414, 419, 429, 434, 439};
    const int ys[] = {25, 65, 103, 144, 182, 223, 261, 302, 340};
    const ClickCase cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 5}, {4, 6},
                               {5, 4}, {6, 8}, {7, 7}, {8, 9}};
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.button);
        // Opening again for each case restarts the entrance, hence the wait before the click.
        menu.Open(false);
        Frames(20);
        MoveTo(xs[c.button] + 9, ys[c.button] + 7);  // the hit rectangle's corner
        Frame();
        // The focus sound as the pointer arrives.
        EXPECT_THAT(sound.Played(), ElementsAre(4));
        // ClickAt is not used here, because the focus sound has to be read between the arrival and
        // the press.
        input->mouse->buttons[0] = true;
        Frame();
        input->mouse->buttons[0] = false;
        Frame();
        EXPECT_EQ(menu.GetRequest(), c.request);
        // Exactly one sound for press and release together; the focus sound was already taken by
        // the check above.
        EXPECT_THAT(sound.Played(), ElementsAre(0));
        // Leaves the buttons, so that the next case's arrival is a new focus and plays its sound.
        MoveTo(0, 479);
        Frame();
    }
}

// Of the 200 x 40 picture, x 9 to 189 and y 7 to 33 react. Each miss is one pixel outside one
// edge: 8 and 190 across, 6 and 34 down.
TEST_F(SystemMenuTest, TheHitRectangleIsInsideThePicture) {
    menu.Open(false);
    Frames(20);
    const struct {
        int dx, dy;
        bool hit;
    } points[] = {{9, 7, true},  {189, 33, true},  {8, 7, false},
                  {9, 6, false}, {190, 20, false}, {20, 34, false}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.dx << "," << p.dy);
        // Wipes the request of the point before; otherwise a miss after a hit would still read as
        // a hit.
        menu.SetRequest(CSystemMenuWindow::kNone);
        MoveTo(0, 479);
        Frame();
        // (419, 223) is the sixth button's settled place, the one that asks for the backlog.
        ClickAt(419 + p.dx, 223 + p.dy);
        EXPECT_EQ(menu.GetRequest() == CSystemMenuWindow::kBackLog, p.hit);
    }
}

TEST_F(SystemMenuTest, FocusShowsTheFocusedPicture) {
    menu.Open(false);
    Frames(20);
    MoveTo(419 + 20, 223 + 20);
    Frame();
    // The focused picture is the cell 200 further right in the same row, 5 x 40 = 200, and the
    // place on screen stays the same.
    EXPECT_EQ(Drawn()[5], "DrawTextuer2D(419,223,200,200,400,240,0,0)");
}

}  // namespace
