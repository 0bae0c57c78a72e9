// The scene picture end to end on the Direct3D 9 driver (GL-backed,
// llvmpipe, SDL offscreen): pictures, a colour layer with a wipe, a mask
// fade, afterimages, camera moves and each screen-effect mode, read back
// from the back buffer; then every layer and the camera saved, restored
// into a fresh picture part and drawn to the same pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../input/WindowFixture.h"
#include "ImageFixtures.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"
#include "QelTestSupport.h"
#include "platform/system/Module.h"
#include "platform/window/MessageBox.h"
#include "scene/adv/CSceneAdvPicture.h"

using namespace QelSDK;

namespace {

constexpr std::uint32_t kBlue = 0x2040C0, kRed = 0xC02020;

class LayersEndToEnd : public qeltest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        dir = std::make_unique<qeltest::ScratchDir>();
        WritePicture("adv/bg/bg0000100.bmp", 640, 480, kBlue);
        WritePicture("adv/event/mask.bmp", 640, 480, 0x808080);
        SetImageFileFactory(std::make_shared<CImageFileFactory>());
        platform::RegisterDirect3D9Module();
        platform::RegisterBuiltinModule(
            "D3D9.dll", {{"Direct3DCreate9", reinterpret_cast<void*>(&platform::Direct3DCreate9)}});
        driver = std::make_shared<CVideoCardDriverD3D9>(Hwnd());
        device = std::make_unique<CRenderDevice>();
        RENDERDEVICEPARAM param;
        param.screenMode = 2;
        ASSERT_EQ(device->Create(driver, &param), 0);
    }
    void TearDown() override {
        picture.reset();
        device.reset();
        driver.reset();
        SetImageFileFactory(nullptr);
        dir.reset();
        WindowTest::TearDown();
    }
    void WritePicture(const std::string& path, int width, int height, std::uint32_t rgb) {
        qeltest::image::BmpRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        const int pitch = (width * 3 + 3) / 4 * 4;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                recipe.pixels.push_back(static_cast<std::uint8_t>(rgb));
                recipe.pixels.push_back(static_cast<std::uint8_t>(rgb >> 8));
                recipe.pixels.push_back(static_cast<std::uint8_t>(rgb >> 16));
            }
            for (int pad = width * 3; pad < pitch; ++pad) recipe.pixels.push_back(0);
        }
        const qeltest::image::Bytes bmp = qeltest::image::MakeBmp(recipe);
        dir->WriteFile(path, std::string(bmp.begin(), bmp.end()));
    }
    // One frame: update, then the scene picture over black.
    void Frame(CSceneAdvPicture& p, bool update = true) {
        Pump();
        if (update) {
            p.UpdateFrame();
            p.UpdateScreenEffect();
        }
        device->RenderBegin();
        const COLOR32 black(0, 0, 0, 255);
        driver->ClearTarget(&black, nullptr, 0);
        p.DrawScene(*device, 0);
        device->RenderEnd();
    }
    // The back buffer as 0x00RRGGBB, rows top-down.
    std::vector<std::uint32_t> Screen() {
        std::vector<std::uint32_t> out;
        const std::shared_ptr<ISurfaceBuffer> target = driver->GetBackBuffer()->GetSurface(0);
        std::shared_ptr<ISurfaceBufferInfo> info;
        CSurfaceBufferLock lock(target.get(), info);
        if (!info) return out;
        width = info->GetWidth();
        for (int y = 0; y < info->GetHeight(); ++y) {
            const std::uint8_t* row = info->GetLine(static_cast<std::uint32_t>(y));
            for (int x = 0; x < width; ++x)
                out.push_back(static_cast<std::uint32_t>(row[4 * x] | row[4 * x + 1] << 8 |
                                                         row[4 * x + 2] << 16));
        }
        return out;
    }
    std::uint32_t At(const std::vector<std::uint32_t>& s, int x, int y) const {
        return s[static_cast<size_t>(y) * width + x];
    }
    static bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 6) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int d =
                static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d > tolerance || d < -tolerance) return false;
        }
        return true;
    }

    std::unique_ptr<qeltest::ScratchDir> dir;
    std::shared_ptr<CVideoCardDriverD3D9> driver;
    std::unique_ptr<CRenderDevice> device;
    std::unique_ptr<CSceneAdvPicture> picture = std::make_unique<CSceneAdvPicture>();
    int width = 0;
};

TEST_F(LayersEndToEnd, PicturesTransitionsEffectsAndRestore) {
    qeltest::MessageBoxAnswer goOn(platform::IDNO);
    CSceneAdvPicture& p = *picture;
    p.GetCamera().Reset();
    ASSERT_EQ(p.GetLayer(10).LoadBG("adv\\bg\\bg0000100.bmp"), 0);
    p.GetLayer(5).CreateColor(100, 50, 0xC0, 0x20, 0x20);
    p.GetLayer(5).SetPosition(200, 100, 0);
    Frame(p, false);
    auto s = Screen();
    ASSERT_EQ(width, 640);
    // The full-screen picture covers every corner pixel exactly.
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}})
        EXPECT_TRUE(Near(At(s, x, y), kBlue)) << x << "," << y << " " << std::hex << At(s, x, y);
    // The colour layer (lower number, in front): x 200-299, screen y 330-379.
    EXPECT_TRUE(Near(At(s, 250, 350), kRed)) << std::hex << At(s, 250, 350);
    EXPECT_TRUE(Near(At(s, 199, 350), kBlue));
    EXPECT_TRUE(Near(At(s, 250, 329), kBlue));

    // Save and restore into a fresh part: the same pixels.
    const auto layers = p.SaveLayers();
    const auto camera = p.SaveCamera();
    CSceneAdvPicture fresh;
    for (const auto& tag : layers) fresh.RestoreLayer(*tag);
    fresh.RestoreCamera(*camera);
    Frame(fresh, false);
    EXPECT_EQ(Screen(), s);

    // Camera moved 100 to the right: the colour layer shifts 100 to the left.
    p.GetCamera().MoveTo(420, 240, 0, 0);
    Frame(p);
    s = Screen();
    EXPECT_TRUE(Near(At(s, 150, 350), kRed));
    EXPECT_EQ(At(s, 600, 350), 0u);  // past the picture's right edge
    p.GetCamera().MoveTo(320, 240, 0, 0);

    // A wipe from the left over 10 frames: at frame 5 the left part is gone.
    p.EraseLayer(5, 2, 10);
    for (int i = 0; i < 5; ++i) Frame(p);
    s = Screen();
    EXPECT_TRUE(Near(At(s, 205, 350), kBlue));  // hidden part shows the BG
    for (int i = 0; i < 6; ++i) Frame(p);
    EXPECT_EQ(p.FindLayer(5), nullptr);

    // A mask fade on the BG (an opaque mask: the second phase does it all).
    // Three quarters through, the threshold is about 127: half the picture.
    p.EraseMask(10, "adv\\event\\mask.bmp", 40);
    for (int i = 0; i < 30; ++i) Frame(p);
    s = Screen();
    EXPECT_TRUE(Near(At(s, 320, 240), 0x102060, 10)) << std::hex << At(s, 320, 240);
    for (int i = 0; i < 11; ++i) Frame(p);
    EXPECT_EQ(p.FindLayer(10), nullptr);

    // Each screen-effect mode over a new BG with afterimages.
    ASSERT_EQ(p.GetLayer(10).LoadBG("adv\\bg\\bg0000100.bmp"), 0);
    p.GetLayer(10).SetAfterImage(2, 3);
    p.StartTVNoise();
    ASSERT_EQ(p.GetScreenMode(), 7);
    Frame(p);
    s = Screen();
    EXPECT_TRUE(Near(At(s, 320, 240), kBlue)) << std::hex << At(s, 320, 240);
    p.EndScreenEffect();
    p.StartRaster(0.0f, 0.2f, 20.0f, 10);
    for (int i = 0; i < 10; ++i) Frame(p);
    s = Screen();
    EXPECT_TRUE(Near(At(s, 320, 240), kBlue));
    p.EndScreenEffect();
    p.StartWave(10.0f);
    p.GetWave().Disturb(300, 200, 30);
    for (int i = 0; i < 5; ++i) Frame(p);
    s = Screen();
    EXPECT_TRUE(Near(At(s, 20, 20), kBlue, 12));
    p.EndScreenEffect();
    p.StartAfterImageEffect(1);
    for (int i = 0; i < 3; ++i) Frame(p);
    s = Screen();
    EXPECT_TRUE(Near(At(s, 320, 240), kBlue, 12)) << std::hex << At(s, 320, 240);
    p.EndScreenEffect();
    EXPECT_EQ(p.GetScreenMode(), 0);
}

}  // namespace
