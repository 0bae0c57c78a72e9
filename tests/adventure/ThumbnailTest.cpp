// The save thumbnail over the software driver: the scene picture without
// windows, area-averaged from 640 x 480 into 84 x 63.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "CSystemData.h"
#include "ImageFixtures.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileBitmap.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelTestSupport.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CTextWindow.h"

namespace {

using namespace QelSDK;

// Both tests share this set-up: a window, a driver made on it, the device created from that
// driver, and the target bitmap, built in that order because each step needs the one before. A
// failed ASSERT in SetUp skips the test body, but TearDown still runs.
class Thumbnail : public ::testing::Test {
protected:
    void SetUp() override {
        SetImageFileFactory(std::make_shared<CImageFileFactory>());
        platform::WNDCLASSEX wc;
        wc.procedure = &platform::DefWindowProc;
        wc.className = "ThumbnailTest";
        platform::RegisterClassEx(wc);
        hwnd = platform::CreateWindowEx(wc.className, "thumb", platform::WS_OVERLAPPEDWINDOW, 0, 0,
                                        640, 480, nullptr);
        ASSERT_TRUE(hwnd);
        driver = std::make_shared<CVideoCardDriverFS>(hwnd);
        RENDERDEVICEPARAM param;
        param.screenMode = kScreenModeWindow;
        param.verticalSync = false;
        ASSERT_EQ(device.Create(driver, &param), 0);
        ASSERT_EQ(thumb.Create(84, 63, PF_R8G8B8), 0);
    }
    void TearDown() override {
        // The fixture lets go of its driver first, since the driver was made on the window that
        // goes next.
        driver.reset();
        platform::DestroyWindow(hwnd);
        SetImageFileFactory(nullptr);
    }
    // A 640 x 480 background of one-pixel columns, white and black.
    void WriteStripes(const std::string& path) {
        qeltest::image::BmpRecipe recipe;
        recipe.width = 640;
        recipe.height = 480;
        // A row is 640 * 3 = 1920 bytes, already a multiple of four, so the BMP format needs no
        // padding at its end.
        const int pitch = 640 * 3;
        recipe.pixels.assign(static_cast<std::size_t>(pitch) * 480, 0);
        // Only even columns are set to 255; odd ones keep the zero fill.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; x += 2)
                std::memset(&recipe.pixels[static_cast<std::size_t>(y) * pitch + x * 3], 255, 3);
        const qeltest::image::Bytes bytes = qeltest::image::MakeBmp(recipe);
        dir.WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }
    // The thumbnail's pixel as r + g + b.
    int Brightness(int x, int y) {
        std::shared_ptr<ISurfaceBufferInfo> info;
        CSurfaceBufferLock lock(&thumb, info);
        // The -1 for a failed lock lies outside what either test accepts, so it can't pass for a
        // dark pixel.
        if (!info) return -1;
        // Three bytes make a pixel, and summing them makes the channel order irrelevant. The
        // pointer is good only while the lock above lives.
        const std::uint8_t* p = info->GetLine(static_cast<std::uint32_t>(y)) + 3 * x;
        return p[0] + p[1] + p[2];
    }

    qeltest::ScratchDir dir;
    platform::WindowHandle hwnd{};
    std::shared_ptr<CVideoCardDriverFS> driver;
    CRenderDevice device;
    CImageFileBitmap thumb;
};

TEST_F(Thumbnail, IsTheAreaAveragedSceneWithoutWindows) {
    WriteStripes("adv/bg/stripes.bmp");
    CSystemData system;
    system.SetDefault();
    CTextWindow text;
    text.Init(&device);
    text.SetSystemData(&system);
    CSceneAdvImpl adv;
    adv.SetSystemData(&system);
    adv.SetWindows(&text, nullptr, nullptr, nullptr);
    adv.GetPicture().GetCamera().Reset();
    ASSERT_EQ(adv.GetPicture().GetLayer(20).LoadBG("adv\\bg\\stripes.bmp"), 0);
    // With a page of text in place, a window drawn into the thumbnail by mistake would have
    // something to show.
    text.LayoutPage("abc", "name");
    text.FinishPage();

    ASSERT_EQ(adv.DrawThumbnail(device, thumb), 0);
    // Every thumbnail pixel averages about 7.6 columns of each kind: grey,
    // never the white or black a nearest pick would give; also where the
    // message window would stand.
    for (const auto& [x, y] : {std::pair{0, 0}, {41, 31}, {83, 62}, {42, 58}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        // A thumbnail pixel spans 640 / 84 = 7.6 columns, about half of them white, so each
        // channel lands near 127. The bounds are 100 and 155 for a channel, times three for the
        // sum.
        EXPECT_GT(Brightness(x, y), 3 * 100);
        EXPECT_LT(Brightness(x, y), 3 * 155);
    }
}

TEST_F(Thumbnail, AnEmptySceneIsBlack) {
    // No windows, system data or background are set here, and drawing must still succeed.
    CSceneAdvImpl adv;
    adv.GetPicture().GetCamera().Reset();
    ASSERT_EQ(adv.DrawThumbnail(device, thumb), 0);
    EXPECT_EQ(Brightness(10, 10), 0);
    EXPECT_EQ(Brightness(83, 62), 0);
}

}  // namespace
