// Layer effects on screen: frames drawn by the render device on the
// software driver and on the Direct3D 9 driver (GL-backed, llvmpipe) and
// read back from the back buffer, over the demo's own pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../../tools/DemoEffectPictures.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelCamera.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"
#include "QelTestSupport.h"
#include "platform/system/Module.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect001.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect004.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect018.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect054.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect055.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect058.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect063.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect070.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect073.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect074.h"

namespace {

using namespace QelSDK;

enum class Driver { Software, Direct3D9 };

// The back buffer as 0xRRGGBB words, rows top-down.
struct Screen {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // How many pixels differ from `colour`.
    int CountOther(std::uint32_t colour) const {
        int n = 0;
        for (std::uint32_t p : pixels) n += p != colour;
        return n;
    }
};

int Channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

class EffectPixels : public ::testing::TestWithParam<Driver> {
protected:
    void SetUp() override {
        SetImageFileFactory(std::make_shared<CImageFileFactory>());
        const std::string name =
            GetParam() == Driver::Software ? "EffectPixelsSoft" : "EffectPixelsGL";
        platform::WNDCLASSEX wc;
        wc.procedure = &platform::DefWindowProc;
        wc.className = name;
        platform::RegisterClassEx(wc);  // once per process; later calls find it
        window = platform::CreateWindowEx(wc.className, "effects", platform::WS_OVERLAPPEDWINDOW, 0,
                                          0, 640, 480, nullptr);
        ASSERT_NE(window, 0u);
        std::shared_ptr<IVideoCardDriver> driver;
        if (GetParam() == Driver::Software) {
            driver = std::make_shared<CVideoCardDriverFS>(window);
        } else {
            platform::RegisterDirect3D9Module();
            platform::RegisterBuiltinModule(
                "D3D9.dll",
                {{"Direct3DCreate9", reinterpret_cast<void*>(&platform::Direct3DCreate9)}});
            driver = std::make_shared<CVideoCardDriverD3D9>(window);
        }
        RENDERDEVICEPARAM param;
        param.screenMode = 2;
        ASSERT_EQ(device->Create(driver, &param), 0);
        camera.Set2D(640, 480, 1, 1000);
        RandSeed(1234);
    }
    void TearDown() override {
        device.reset();  // before its window
        if (window) platform::DestroyWindow(window);
        SetImageFileFactory(nullptr);
    }

    // Draws the effect's current frame over `clear` and reads it back.
    Screen Draw(CLayerDrawEffectBase& effect, std::uint32_t clear) {
        device->RenderBegin();
        const COLOR32 background(static_cast<std::uint8_t>(clear),
                                 static_cast<std::uint8_t>(clear >> 8),
                                 static_cast<std::uint8_t>(clear >> 16), 255);  // b, g, r, a
        device->GetDriver()->ClearTarget(&background, nullptr, 0);
        device->SetCamera(camera);
        device->SetBlendMode(0);
        effect.Draw(*device);
        device->RenderEnd();
        Screen out;
        const std::shared_ptr<ISurfaceBuffer> target =
            device->GetDriver()->GetBackBuffer()->GetSurface(0);
        std::shared_ptr<ISurfaceBufferInfo> info;
        CSurfaceBufferLock lock(target.get(), info);
        if (!info) {
            ADD_FAILURE() << "no back buffer to read";
            return out;
        }
        out.width = static_cast<int>(info->GetWidth());
        out.height = static_cast<int>(info->GetHeight());
        out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
        for (int y = 0; y < out.height; ++y) {
            const std::uint8_t* row = info->GetLine(static_cast<std::uint32_t>(y));
            for (int x = 0; x < out.width; ++x)
                out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                    static_cast<std::uint32_t>(row[4 * x] | row[4 * x + 1] << 8 |
                                               row[4 * x + 2] << 16);
        }
        EXPECT_EQ(out.width, 640);
        EXPECT_EQ(out.height, 480);
        return out;
    }

    qeltest::ScratchDir dir;
    qeltest::MessageBoxAnswer boxes{platform::IDNO};
    platform::WindowHandle window = 0;
    std::unique_ptr<CRenderDevice> device = std::make_unique<CRenderDevice>();
    CCamera camera;
};

// 001's flash at its peak (80 on frame 15) blends every pixel of the game
// area by 80/255 towards white; without pictures nothing else shows.
TEST_P(EffectPixels, Effect001_FlashBlendsEveryPixel) {
    CLayerDrawEffect001 e;
    e.Init(0);
    for (int i = 0; i < 15; ++i) e.Update();
    const std::uint32_t grey = 0x404040;
    const Screen s = Draw(e, grey);
    ASSERT_EQ(s.width, 640);
    ASSERT_EQ(s.height, 480);
    const int expected = 0x40 + (255 - 0x40) * 80 / 255;  // 106
    int off = 0;
    for (std::uint32_t p : s.pixels)
        for (int shift : {0, 8, 16}) off += std::abs(Channel(p, shift) - expected) > 2;
    EXPECT_EQ(off, 0);
}

// 004's background covers the screen in every frame; 001 shows nothing
// once its mist is spent.
TEST_P(EffectPixels, Effect004_CoversTheScreen_Effect001_EndsEmpty) {
    ASSERT_EQ(demo::SaveEffectPictures("adv/effect/004/"), 0);
    ASSERT_EQ(demo::SaveEffectPictures("adv/effect/kiri/"), 0);
    const std::uint32_t magenta = 0xFF00FF;
    CLayerDrawEffect004 rush;
    rush.Init();
    for (int frame = 0; frame < 8; ++frame) {
        rush.Update();
        const Screen s = Draw(rush, magenta);
        EXPECT_EQ(s.width * s.height - s.CountOther(magenta), 0) << frame;
    }
    CLayerDrawEffect001 shot;
    shot.Init(1);
    for (int i = 0; i < 20; ++i) shot.Update();
    EXPECT_GT(Draw(shot, magenta).CountOther(magenta), 1000);  // tail, mist, flash
    for (int i = 0; i < 400; ++i) shot.Update();
    EXPECT_EQ(Draw(shot, magenta).CountOther(magenta), 0);
    EXPECT_EQ(boxes.Count(), 0);
}

// 018 ends on an opaque black screen that stays.
TEST_P(EffectPixels, Effect018_EndsAllBlack) {
    ASSERT_EQ(demo::SaveEffectPictures("adv/effect/018/"), 0);
    CLayerDrawEffect018 e;
    e.Init();
    for (int i = 0; i < 60; ++i) e.Update();
    const Screen s = Draw(e, 0xFF00FF);
    EXPECT_EQ(s.CountOther(0x000000), 0);
    for (int i = 0; i < 100; ++i) e.Update();
    EXPECT_EQ(Draw(e, 0x00FF00).CountOther(0x000000), 0);
}

// 054 blacks out on counters 150 and 151: the background stays as it was
// on every pixel, while the frames around them cover most of it.
TEST_P(EffectPixels, Effect054_BlackoutLeavesTheBackground) {
    ASSERT_EQ(demo::SaveEffectPictures("adv/effect/054/"), 0);
    ASSERT_EQ(demo::SaveEffectPictures("adv/effect/汎用青Oグラデ.png"), 0);
    const std::uint32_t magenta = 0xFF00FF;
    CLayerDrawEffect054 e;
    e.Init();
    for (int i = 0; i < 149; ++i) e.Update();
    EXPECT_GT(Draw(e, magenta).CountOther(magenta), 640 * 480 / 2);
    for (int counter : {150, 151}) {
        e.Update();
        EXPECT_EQ(Draw(e, magenta).CountOther(magenta), 0) << counter;
    }
    e.Update();
    EXPECT_GT(Draw(e, magenta).CountOther(magenta), 640 * 480 / 2);
    EXPECT_EQ(boxes.Count(), 0);
}

// 070's opaque colour, 073's and 074's event pictures cover the whole
// game area: no pixel of the background is left.
TEST_P(EffectPixels, Effect070_073_074_CoverTheScreen) {
    ASSERT_EQ(demo::SaveEffectPictures("adv/event/06/"), 0);
    ASSERT_EQ(demo::SaveEffectPictures("adv/event/25/"), 0);
    const std::uint32_t magenta = 0xFF00FF;
    CLayerDrawEffect070 colour;
    colour.Init(10, 200, 30, 255, 0);
    colour.Update();
    EXPECT_EQ(Draw(colour, magenta).CountOther(0x0AC81E), 0);
    CLayerDrawEffect073 loop;
    loop.Init(-1);
    CLayerDrawEffect074 blink;
    blink.Init(1);
    for (int frame = 0; frame < 10; ++frame) {
        loop.Update();
        blink.Update();
        const Screen a = Draw(loop, magenta);
        EXPECT_EQ(a.width * a.height - a.CountOther(magenta), 0) << frame;
        const Screen b = Draw(blink, magenta);
        EXPECT_EQ(b.width * b.height - b.CountOther(magenta), 0) << frame;
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// 058's character stands whole, bursts into pieces that fly off and fade,
// and leaves nothing of itself on the background. The pieces are
// pre-transformed vertices with two texture pairs, which the software
// driver cannot convert: it reports the format on each piece draw and
// shows none, so only the Direct3D 9 driver shows them dissolving.
TEST_P(EffectPixels, Effect058_EndsInvisible) {
    ASSERT_EQ(demo::SaveEffectPictures("adv/effect/058/"), 0);
    const bool pieces = GetParam() == Driver::Direct3D9;
    const std::uint32_t magenta = 0xFF00FF;
    CLayerDrawEffect058 e;
    ASSERT_EQ(e.Init(), 0);
    ASSERT_FALSE(e.GetPieces().empty());
    e.Update();
    EXPECT_GT(Draw(e, magenta).CountOther(magenta), 10000);  // the standing figure
    int update = 1;
    for (; update < 150; ++update) e.Update();
    ASSERT_EQ(e.GetState(), 1);
    const int dissolving = Draw(e, magenta).CountOther(magenta);
    if (pieces) {
        EXPECT_GT(dissolving, 1000);
    } else {
        EXPECT_EQ(dissolving, 0);
        EXPECT_NE(boxes.LastText().find(SJIS("この頂点フォーマットは座標変換できません")),
                  std::string::npos);
    }
    for (; update < 600; ++update) {
        e.Update();
        if (update >= 300 && update % 20 == 0) {
            EXPECT_EQ(Draw(e, magenta).CountOther(magenta), 0) << update;
        }
    }
    EXPECT_EQ(e.GetState(), 2);
    if (pieces) {
        EXPECT_EQ(boxes.Count(), 0) << boxes.LastText();
    }
}

// 063's noise window covers the whole game area on every frame at full
// opacity: each pixel is one of the picture's greys.
TEST_P(EffectPixels, Effect063_CoversTheScreen) {
    ASSERT_EQ(demo::SaveEffectPictures("adv/effect/063/"), 0);
    CLayerDrawEffect063 e;
    ASSERT_EQ(e.Init(255, 255, 0), 0);
    for (int frame = 0; frame < 6; ++frame) {
        e.Update();
        const Screen s = Draw(e, 0xFF00FF);
        int other = 0;
        for (std::uint32_t p : s.pixels)
            other += Channel(p, 0) != Channel(p, 8) || Channel(p, 8) != Channel(p, 16);
        EXPECT_EQ(other, 0) << "window " << e.GetWindowX() << ", " << e.GetWindowY();
        EXPECT_GT(s.CountOther(0x000000), s.width * s.height / 2);  // noise, not black
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// 055's beam, alone (its other pictures missing), leaves the charge point
// to the right: a band about 174 pixels high from the centre to the right
// edge, bright along its middle, and nothing left of the centre.
TEST_P(EffectPixels, Effect055_BeamLeavesTheCentreRightwards) {
    ASSERT_EQ(demo::SaveEffectPictures("adv/sprite/beam01"), 0);
    std::ifstream in(std::string(QEL_SOURCE_DIR) + "/demo/adv/sprite/beam01.txt");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(text.empty());
    dir.WriteFile("adv/sprite/beam01.txt", text);
    CLayerDrawEffect055 e;
    e.Init();
    for (int i = 0; i < 300; ++i) e.Update();
    const Screen s = Draw(e, 0x000000);
    ASSERT_EQ(s.width, 640);
    for (int x : {340, 480, 630}) EXPECT_GT(Channel(s.At(x, 240), 8), 200) << x;
    for (int y : {120, 360}) EXPECT_EQ(s.At(480, y), 0u) << y;
    int left = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 310; ++x) left += s.At(x, y) != 0;
    EXPECT_EQ(left, 0);
    EXPECT_EQ(boxes.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Drivers, EffectPixels,
                         ::testing::Values(Driver::Software, Driver::Direct3D9),
                         [](const auto& info) {
                             return info.param == Driver::Software ? std::string("Software")
                                                                   : std::string("Direct3D9");
                         });

}  // namespace
