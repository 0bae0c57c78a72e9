// The sprite mouse cursor: its looks and their stack, the system cursor at
// the game area's edge, and drawing at the pointer.
#include <gtest/gtest.h>

#include "../input/FakeInputDriver.h"
#include "DemoData.h"
#include "LogCapture.h"
#include "QelSDK/Graphic/QelMouseCursor.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "RenderFixture.h"

using namespace QelSDK;

namespace {

// Drives the cursor with a fake mouse and checks which look is current, what the pointer's
// position does to the system cursor, and what gets drawn. The mouse here counts hide and show
// calls and then passes them on, so the fake's visible flag stays right. Tests move the pointer
// with MoveTo, which writes the axes and calls Update, since the cursor takes in a new position
// there. The drawing tests add a device over the recording driver.
struct CountingMouse : qeltest::FakeMouseDriver {
    int hides = 0;
    int shows = 0;
    void HideSystemCursor() override {
        ++hides;
        FakeMouseDriver::HideSystemCursor();
    }
    void ShowSystemCursor() override {
        ++shows;
        FakeMouseDriver::ShowSystemCursor();
    }
};

class MouseCursorTest : public qeltest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The counting mouse goes in before Initialize, so the cursor cannot pick up the fake's
        // original one.
        input->mouse = mouse;
        ASSERT_TRUE(qeltest::WriteDemoCursor(dir));
        ASSERT_EQ(cursor.Initialize(input), 0);
        ASSERT_EQ(cursor.Load("system\\mouse.txt"), 0);
    }
    void MoveTo(int x, int y) {
        mouse->axes[0] = x;
        mouse->axes[1] = y;
        cursor.Update();
    }
    // The animation's first step is showing: its first frame count is left.
    bool AtFirstStepOf(int animation) {
        // Compares addresses, not contents: the vertices shown must be the very sprite the file
        // lists for step 0. Another step using the same sprite would also pass.
        return cursor.GetSprite().GetAnimation() == animation &&
               cursor.GetSprite().GetCurrentSprite().vertices ==
                   &cursor.GetSprite().GetFile().GetSprite(
                       static_cast<unsigned>(cursor.GetSprite()
                                                 .GetFile()
                                                 .GetAnimation(static_cast<unsigned>(animation))[0]
                                                 .sprite));
    }

    std::shared_ptr<qeltest::FakeInputDriver> input = std::make_shared<qeltest::FakeInputDriver>();
    // Kept under its own type as well as inside input, so the tests can read the counters.
    std::shared_ptr<CountingMouse> mouse = std::make_shared<CountingMouse>();
    CMouseCursor cursor;
};

TEST_F(MouseCursorTest, PopRestoresThePushedLookFromItsFirstStep) {
    cursor.SetCursor(0);
    // Moves the animation on before the push, so that a pop which merely resumed it could be told
    // from one that restarts it.
    for (int i = 0; i < 5; ++i) cursor.Update();
    cursor.PushCursor(2);
    EXPECT_EQ(cursor.GetCursor(), 2);
    for (int i = 0; i < 20; ++i) cursor.Update();
    cursor.PopCursor();
    EXPECT_EQ(cursor.GetCursor(), 0);
    EXPECT_TRUE(AtFirstStepOf(0));
    EXPECT_EQ(cursor.GetStackSize(), 0u);
    cursor.PopCursor();  // empty: as it is
    EXPECT_EQ(cursor.GetCursor(), 0);
}

TEST_F(MouseCursorTest, PushWhileHiddenHidesAgainOnPop) {
    // -1 means no look, yet it is pushed and popped like a look number.
    cursor.SetCursor(-1);
    cursor.PushCursor(1);
    EXPECT_EQ(cursor.GetCursor(), 1);
    cursor.PopCursor();
    EXPECT_EQ(cursor.GetCursor(), -1);
}

TEST_F(MouseCursorTest, LoadEmptiesTheStack) {
    cursor.SetCursor(0);
    cursor.PushCursor(1);
    ASSERT_EQ(cursor.Load("system\\mouse.txt"), 0);
    EXPECT_EQ(cursor.GetStackSize(), 0u);
}

TEST_F(MouseCursorTest, BelowMinusOneIsReportedAndHides) {
    qeltest::MessageBoxAnswer no(7);
    // Starts from a visible look, so the -1 read below must come from the rejected call.
    cursor.SetCursor(1);
    cursor.SetCursor(-5);
    EXPECT_EQ(no.Count(), 1);
    EXPECT_EQ(cursor.GetCursor(), -1);
}

TEST_F(MouseCursorTest, SystemCursorChangesOncePerCrossing) {
    cursor.SetCursor(-1);  // whatever the look, even none
    MoveTo(100, 100);
    MoveTo(120, 100);
    // The first move inside hides the system cursor; the second stays inside and adds nothing.
    EXPECT_EQ(mouse->hides, 1);
    EXPECT_FALSE(mouse->visible);
    MoveTo(700, 100);
    MoveTo(710, 100);
    MoveTo(-1, 100);
    // 700 crosses out and shows it once. 710 and -1 are both outside, so going from one side to
    // the other is no crossing.
    EXPECT_EQ(mouse->shows, 1);
    // The last pixel of a 640 x 480 area still counts as inside.
    MoveTo(639, 479);
    EXPECT_EQ(mouse->hides, 2);
}

class MouseCursorDrawTest : public MouseCursorTest {
protected:
    void SetUp() override {
        MouseCursorTest::SetUp();
        RENDERDEVICEPARAM p;
        p.screenMode = 2;
        ASSERT_EQ(device.Create(driver, &p), 0);
        // Starts the list empty, so the draw counts below are the cursor's own.
        driver->draws.clear();
    }
    CRenderDevice device;
};

TEST_F(MouseCursorDrawTest, DrawsTheLookAtThePointerInsideTheAreaOnly) {
    cursor.SetCursor(0);
    MoveTo(200, 150);
    cursor.Draw(device);
    ASSERT_EQ(driver->draws.size(), 1u);
    const auto& tip = driver->draws[0].Vertex<VERTEX_XYZRHW_DIFFUSE_TEX1>(0);
    // The arrow's cell starts one pixel before its tip, the hot spot.
    EXPECT_FLOAT_EQ(tip.x, 200 - 1 - 0.5f);
    EXPECT_FLOAT_EQ(tip.y, 150 - 1 - 0.5f);
    // Outside with a look, then inside without one: neither may add to the single draw above.
    MoveTo(700, 150);
    cursor.Draw(device);
    cursor.SetCursor(-1);
    MoveTo(200, 150);
    cursor.Draw(device);
    EXPECT_EQ(driver->draws.size(), 1u);
}

TEST(MouseCursorNoFileTest, MissingFileIsReportedOnceAndTheCursorStaysQuiet) {
    qeltest::ScratchDir dir;
    auto input = std::make_shared<qeltest::FakeInputDriver>();
    CMouseCursor cursor;
    ASSERT_EQ(cursor.Initialize(input), 0);
    qeltest::MessageBoxAnswer no(7);
    qeltest::LogCapture log;
    EXPECT_EQ(cursor.Load("system\\mouse.txt"), 1);
    // Taken right after the failed load, as the base that the later frames must not raise.
    const std::size_t reported = log.Lines().size();
    EXPECT_GE(reported, 1u);
    // The look number is accepted and kept even with no file behind it, which is why push and pop
    // still end at 0.
    cursor.SetCursor(0);
    RENDERDEVICEPARAM p;
    p.screenMode = 2;
    CRenderDevice device;
    auto driver = std::make_shared<qeltest::RecordingDriver>();
    ASSERT_EQ(device.Create(driver, &p), 0);
    // Ten frames, because a report made per frame would show up here as extra log lines.
    for (int i = 0; i < 10; ++i) {
        cursor.Update();
        cursor.Draw(device);
    }
    cursor.PushCursor(2);
    cursor.PopCursor();
    EXPECT_EQ(no.Count(), 0);
    EXPECT_EQ(log.Lines().size(), reported);  // reported at the load only
    EXPECT_TRUE(driver->draws.empty());
    EXPECT_EQ(cursor.GetCursor(), 0);
}

}  // namespace
