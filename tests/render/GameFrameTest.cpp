// The game's drawn frame over the recording driver.
#include <gtest/gtest.h>

#include "../input/FakeInputDriver.h"
#include "CApp.h"
#include "DemoData.h"
#include "RenderFixture.h"

using namespace QelSDK;

namespace {

// Runs CApp::DrawFrame against a driver that records its calls, then compares the recorded order.
// SetUp writes the cursor files, creates the device with the game's own parameters and loads the
// cursor; a test then sets the mouse axes, calls Update so the cursor takes them in, clears the
// log and draws one frame.
class GameFrameTest : public qeltest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ASSERT_TRUE(qeltest::WriteDemoCursor(dir));
        const RENDERDEVICEPARAM param = CApp::GetRenderDeviceParam();
        ASSERT_EQ(device.Create(driver, &param), 0);
        ASSERT_EQ(cursor.Initialize(input), 0);
        ASSERT_EQ(cursor.Load("system\\mouse.txt"), 0);
        cursor.SetCursor(0);
        camera.Set2D(640, 480, 1, 1000);
    }
    std::shared_ptr<qeltest::FakeInputDriver> input = std::make_shared<qeltest::FakeInputDriver>();
    CRenderDevice device;
    CMouseCursor cursor;
    CCamera camera;
};

TEST_F(GameFrameTest, ParametersAreAWindowOfTheGameArea) {
    // The reset was recorded during SetUp, so this test must not clear the log first.
    EXPECT_EQ(driver->Count("ResetDevice(640,480,2,60,2,true,false)"), 1);
}

TEST_F(GameFrameTest, FrameClearsSetsTheAreaDrawsTheCursorLastAndPresents) {
    input->mouse->axes = {320, 240, 0};
    cursor.Update();
    driver->ClearCalls();
    CApp::DrawFrame(device, camera, cursor);
    // Other state calls are filtered out, so the comparison fixes the order of these nine names
    // only. The single draw has stride 28, that of VERTEX_XYZRHW_DIFFUSE_TEX1, and must come
    // before EndScene.
    const std::vector<std::string> frame =
        driver->Filter({"BeginScene", "SetViewport", "ClearTarget", "ClearDepth", "SetViewMatrix",
                        "SetProjectionMatrix", "DrawPrimitiveUP", "EndScene", "Flip"});
    EXPECT_EQ(frame,
              (std::vector<std::string>{
                  "BeginScene()", "SetViewport(0,0,640,480,0,1)", "ClearTarget(0,0)",
                  "ClearDepth(1,0)", "SetViewport(0,0,640,480,0,1)", "SetViewMatrix()",
                  "SetProjectionMatrix()", "DrawPrimitiveUP(3,2,28)", "EndScene()", "Flip()"}));
    EXPECT_EQ(driver->lastClearColor, COLOR32(0, 0, 0, 0));
}

TEST_F(GameFrameTest, HiddenOrOutsideCursorDrawsNothingButTheFrameGoesOn) {
    // x 900 lies beyond the 640 pixel width, so the look set in SetUp must not be drawn.
    input->mouse->axes = {900, 240, 0};
    cursor.Update();
    driver->ClearCalls();
    CApp::DrawFrame(device, camera, cursor);
    EXPECT_EQ(driver->Count("DrawPrimitiveUP"), 0);
    EXPECT_EQ(driver->Count("Flip()"), 1);
}

TEST(GameFrameNoDeviceTest, WithoutADeviceTheFrameDoesNothing) {
    CRenderDevice device;
    CCamera camera;
    CMouseCursor cursor;
    qeltest::MessageBoxAnswer no(7);
    // None of the three objects was created or initialised; the frame must return without raising
    // a message box.
    CApp::DrawFrame(device, camera, cursor);
    EXPECT_EQ(no.Count(), 0);
}

}  // namespace
