// One scene through the render device on the software driver and on the
// Direct3D 9 driver (GL-backed, llvmpipe): the read-back B, G, R agree
// within 2 per channel (the two blending paths round differently).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "CrossDriverScene.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"
#include "platform/system/Module.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace {

using namespace QelSDK;

// Returns 0 when the class can't be registered. Each caller needs its own class name, since the
// name is registered anew on every call.
platform::WindowHandle MakeWindow(const std::string& name) {
    platform::WNDCLASSEX wc;
    wc.procedure = &platform::DefWindowProc;
    wc.className = name;
    if (!platform::RegisterClassEx(wc)) return 0;
    return platform::CreateWindowEx(wc.className, "cross", platform::WS_OVERLAPPEDWINDOW, 0, 0, 640,
                                    480, nullptr);
}

// The device lives only for this call. The picture comes back by value, so the drivers can draw
// one after the other and be compared afterwards.
softtest::SceneResult Render(const std::shared_ptr<IVideoCardDriver>& driver,
                             const qeltest::ScratchDir& dir) {
    CRenderDevice device;
    RENDERDEVICEPARAM param;
    param.screenMode = 2;
    if (device.Create(driver, &param) != 0) return {};
    return softtest::DrawScene(device, dir);
}

TEST(CrossDriver, SoftwareAndDirect3D9DrawTheSameScene) {
    qeltest::ScratchDir dir;
    // Answers any message box in place of a user; the count is checked at the end, since a report
    // from either driver fails the test.
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    platform::RegisterDirect3D9Module();
    // Makes the name D3D9.dll lead to the platform's own Direct3DCreate9; this has to be in place
    // before the Direct3D driver is set up.
    platform::RegisterBuiltinModule(
        "D3D9.dll", {{"Direct3DCreate9", reinterpret_cast<void*>(&platform::Direct3DCreate9)}});

    const platform::WindowHandle softWindow = MakeWindow("CrossDriverSoft");
    const platform::WindowHandle glWindow = MakeWindow("CrossDriverGL");
    ASSERT_NE(softWindow, 0u);
    ASSERT_NE(glWindow, 0u);
    const softtest::SceneResult gl = Render(std::make_shared<CVideoCardDriverD3D9>(glWindow), dir);
    const softtest::SceneResult soft =
        Render(std::make_shared<CVideoCardDriverFS>(softWindow), dir);
    // The sizes are settled first because the loop below indexes both pictures with the length of
    // the software one.
    ASSERT_EQ(soft.width, 640);
    ASSERT_EQ(gl.width, soft.width);
    ASSERT_EQ(gl.height, soft.height);
    int worst = 0, differing = 0, lit = 0;
    for (std::size_t i = 0; i < soft.bgr.size(); ++i) {
        const int d = std::abs(int{soft.bgr[i]} - int{gl.bgr[i]});
        worst = std::max(worst, d);
        // Counts channels, not pixels, and serves only the failure message; the verdict rests on
        // the worst difference.
        differing += d > 2;
        lit += soft.bgr[i] != 0;
    }
    EXPECT_LE(worst, 2) << differing << " channels differ by more than 2";
    // Two black pictures would agree perfectly, so enough channels of the software picture must be
    // nonzero.
    EXPECT_GT(lit, 10000);  // the scene is not empty
    EXPECT_EQ(answer.Count(), 0);
    platform::DestroyWindow(softWindow);
    platform::DestroyWindow(glWindow);
}

}  // namespace
