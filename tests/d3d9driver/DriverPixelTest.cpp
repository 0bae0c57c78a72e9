// The Direct3D 9 driver on the GL-backed layer (llvmpipe): resets,
// targets, copies, and textures, sprites and text drawn through the render
// device, read back from the back buffer.

#include <gtest/gtest.h>

#include <thread>

#include "LogCapture.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelTextuerTemporary.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"
#include "QelTestSupport.h"
#include "platform/system/Module.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace {

using namespace QelSDK;

// The serial number gives every call its own class name, so tests that run one after another in a
// process don't register the same class twice. Returns 0 when registration fails, which the
// fixtures check for before they build a driver.
platform::WindowHandle MakeWindow(int width, int height) {
    static int serial = 0;
    platform::WNDCLASSEX wc;
    wc.procedure = &platform::DefWindowProc;
    wc.className = "D3D9DriverTest" + std::to_string(++serial);
    if (!platform::RegisterClassEx(wc)) return 0;
    return platform::CreateWindowEx(wc.className, "driver", platform::WS_OVERLAPPEDWINDOW, 0, 0,
                                    width, height, nullptr);
}

// The real layer under "D3D9.dll", also after a fake was registered.
void UseTheRealLayer() {
    platform::RegisterDirect3D9Module();
    platform::RegisterBuiltinModule(
        "D3D9.dll", {{"Direct3DCreate9", reinterpret_cast<void*>(&platform::Direct3DCreate9)}});
}

// The pixels of a surface as 0x00RRGGBB (32-bit formats).
std::vector<std::uint32_t> Pixels(ISurfaceBuffer& surface) {
    // Rows are appended top to bottom with no padding, so pixel (x, y) sits at index y * width +
    // x. A failed Lock yields an empty vector, which is why some callers check the size first.
    std::vector<std::uint32_t> out;
    std::shared_ptr<ISurfaceBufferInfo> info;
    if (surface.Lock(info) != 0) return out;
    for (int y = 0; y < info->GetHeight(); ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(info->GetLine(static_cast<std::uint32_t>(y)));
        // The mask drops the top byte, so X8 and A8 surfaces compare alike and opaque black reads
        // as 0.
        for (int x = 0; x < info->GetWidth(); ++x) out.push_back(row[x] & 0xFFFFFF);
    }
    surface.Unlock();
    return out;
}

// Fills level 0 of a texture through its surface, as movie frames and
// picture uploads do; the pixel is f(x, y).
template <class F>
void Fill(ITextuerBuffer& texture, F f) {
    // The ASSERT macros return from Fill only; the calling test carries on and has to notice the
    // failure through its own checks.
    auto surface = texture.GetSurface(0);
    ASSERT_TRUE(surface);
    std::shared_ptr<ISurfaceBufferInfo> info;
    ASSERT_EQ(surface->Lock(info), 0);
    // The loops run over the real size of the level, not the size asked for in Create, so f must
    // cope with coordinates beyond the requested area. A texture requested at 20 and rounded up to
    // 32 calls f with x up to 31.
    for (int y = 0; y < info->GetHeight(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(info->GetLine(static_cast<std::uint32_t>(y)));
        for (int x = 0; x < info->GetWidth(); ++x) row[x] = f(x, y);
    }
    ASSERT_EQ(surface->Unlock(), 0);
}

// Gives each test a new window and a windowed 64x48 device. Lighting and culling are off, so
// neither lights nor the winding of a quad can change the pixels that are compared.
class DriverPixelTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64, kHeight = 48;

    void SetUp() override {
        UseTheRealLayer();
        hwnd_ = MakeWindow(kWidth, kHeight);
        ASSERT_NE(hwnd_, 0u);
        driver_ = std::make_shared<CVideoCardDriverD3D9>(hwnd_);
        ASSERT_EQ(driver_->Initialize(), 0);
        ASSERT_EQ(driver_->ResetDevice(kWidth, kHeight, kScreenModeWindow, 0, 2, true, false), 0);
        driver_->SetLightingEnable(false);
        driver_->SetCullMode(CULLMODE_NONE);
    }
    // GoogleTest runs this even after a failed ASSERT in SetUp, so the driver may be null and the
    // window 0. The driver goes first because it was built on the window handle.
    void TearDown() override {
        driver_.reset();
        if (hwnd_) platform::DestroyWindow(hwnd_);
    }
    std::vector<std::uint32_t> BackBuffer() {
        auto surface = driver_->GetBackBuffer()->GetSurface(0);
        return surface ? Pixels(*surface) : std::vector<std::uint32_t>{};
    }
    void Clear(std::uint32_t argb) {
        COLOR32 c = COLOR32::FromARGB(argb);
        ASSERT_EQ(driver_->ClearTarget(&c, nullptr, 0), 0);
    }

    // Constructed before SetUp and, being declared first, destroyed after driver_, so it is in
    // place for the driver's whole life.
    qeltest::MessageBoxAnswer boxes_{platform::IDNO};
    platform::WindowHandle hwnd_ = 0;
    std::shared_ptr<CVideoCardDriverD3D9> driver_;
};

// Direct3D 9 can't reset a device while render target textures are still held. The refused reset
// returns 2 and leaves both getters null; once the texture is released, the same driver object
// resets successfully. The new size differs from the fixture's 64x48, so a width of 80 proves that
// the buffers were made anew.
TEST_F(DriverPixelTest, ResetIsRefusedWhileARenderTextureLives) {
    auto texture = driver_->CreateTextuerBuffer();
    ASSERT_EQ(texture->Create(32, 32, PF_A8R8G8B8, true, 1), 0);
    EXPECT_EQ(driver_->ResetDevice(80, 60, kScreenModeWindow, 0, 2, true, false), 2);
    EXPECT_EQ(driver_->GetBackBuffer(), nullptr);
    EXPECT_EQ(driver_->GetRenderTarget(), nullptr);
    texture.reset();
    ASSERT_EQ(driver_->ResetDevice(80, 60, kScreenModeWindow, 0, 2, true, false), 0);
    EXPECT_EQ(driver_->GetBackBuffer()->GetWidth(), 80);
    EXPECT_EQ(driver_->GetRenderTarget()->GetWidth(), 80);
    EXPECT_EQ(driver_->GetDefaultDepthSurface()->GetFormat(), PF_D16);
}

TEST_F(DriverPixelTest, ATargetLargerThanItsDepthSurfaceDrawsWithoutDepth) {
    auto target = driver_->CreateSurface();
    // 128x128 exceeds the depth surface that goes with the 64x48 back buffer, yet binding the
    // target and clearing depth must both still return 0.
    ASSERT_EQ(target->Create(128, 128, PF_X8R8G8B8), 0);
    std::shared_ptr<ISurfaceBufferInfo> info;
    EXPECT_EQ(target->Lock(info), 1);  // render targets cannot be locked
    ASSERT_EQ(driver_->SetRenderTarget(target.get()), 0);
    EXPECT_EQ(driver_->ClearDepth(1.0f, nullptr, 0), 0);  // answers at once
    // The capture starts after the target switch, so the count below concerns the SetDepthSurface
    // call alone.
    qeltest::LogCapture log;
    auto small = driver_->CreateSurface();
    ASSERT_EQ(small->Create(16, 16, PF_D16), 0);
    // A 16x16 depth surface can't cover the 128x128 target, so it is refused with 1 and exactly
    // one log line.
    EXPECT_EQ(driver_->SetDepthSurface(small.get()), 1);
    EXPECT_EQ(log.Count(SJIS("Zバッファの方が小さいです")), 1);
    // Binds the back buffer again while the local target is still alive; SetRenderTarget was given
    // only a raw pointer to it.
    ASSERT_EQ(driver_->SetRenderTarget(driver_->GetBackBuffer()->GetSurface(0).get()), 0);
    EXPECT_EQ(driver_->ClearDepth(1.0f, nullptr, 0), 0);
}

TEST_F(DriverPixelTest, TexturesMapTexelForTexelAndReadBackTopDown) {
    auto texture = driver_->CreateTextuerBuffer();
    ASSERT_EQ(texture->Create(20, 20, PF_X8R8G8B8, false, 0), 0);
    ASSERT_EQ(texture->GetWidth(), 32u);  // rounded up
    // Red grows with x and green with y, so a flipped or transposed image can't match. The factors
    // keep each channel within its byte even at the rounded size: 31 * 7 is 217 and 31 * 5 is 155.
    Fill(*texture, [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>(x * 7 << 16 | y * 5 << 8 | (x + y));
    });
    Clear(0xFF000000);
    // With linear filtering, even a small offset between texel and pixel centres would blend
    // neighbours, so the exact comparison below also proves the alignment.
    driver_->SetMinFilter(0, TEXTUREFILTER_LINEAR);
    driver_->SetMagFilter(0, TEXTUREFILTER_LINEAR);
    const COLOR32 white = COLOR32::White(255);
    ASSERT_EQ(driver_->DrawTextuer2D({4, 2}, texture.get(), RECT{0, 0, 20, 20}, {0, 0}, &white,
                                     &white, &white, &white),
              0);
    // The quad covers x 4 to 23 and y 2 to 21. Texel (3, 1), for example, lands on pixel (7, 3)
    // and must read 0x150504: 3 * 7, 1 * 5 and 3 + 1.
    auto p = BackBuffer();
    ASSERT_EQ(p.size(), static_cast<std::size_t>(kWidth * kHeight));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(p[(y + 2) * kWidth + x + 4],
                      static_cast<std::uint32_t>(x * 7 << 16 | y * 5 << 8 | (x + y)))
                << x << "," << y;
    // These two pixels lie just left of the quad and just below it, and must keep the clear
    // colour.
    EXPECT_EQ(p[2 * kWidth + 3], 0u);
    EXPECT_EQ(p[22 * kWidth + 4], 0u);
}

TEST_F(DriverPixelTest, CopyingTheBackBufferKeepsItsRows) {
    Clear(0xFF0000FF);
    COLOR32 green = COLOR32::FromARGB(0xFF00FF00);
    // The bottom edge is exclusive, so rows 0 to 4 turn green and row 5 stays blue. The uneven
    // split makes an upside-down copy visible.
    D3DRECT top{0, 0, kWidth, 5};
    ASSERT_EQ(driver_->ClearTarget(&green, &top, 1), 0);
    auto copy = driver_->CreateTextuerBuffer();
    ASSERT_EQ(copy->Create(kWidth, kHeight, PF_X8R8G8B8, true, 1), 0);
    auto back = driver_->GetBackBuffer()->GetSurface(0);
    ASSERT_EQ(driver_->CopySurface(copy->GetSurface(0).get(), back.get(), nullptr, nullptr, 0), 0);
    // Wipes the original picture; otherwise the checks below would pass even if the copy were
    // never drawn.
    Clear(0xFF000000);
    const COLOR32 white = COLOR32::White(255);
    driver_->DrawTextuer2D({0, 0}, copy.get(), RECT{0, 0, kWidth, kHeight}, {0, 0}, &white, &white,
                           &white, &white);
    auto p = BackBuffer();
    EXPECT_EQ(p[4 * kWidth + 10], 0x00FF00u);
    EXPECT_EQ(p[5 * kWidth + 10], 0x0000FFu);
    EXPECT_EQ(p[(kHeight - 1) * kWidth], 0x0000FFu);
}

// One texture stage setup and the colour it must produce; name appears only in failure messages.
struct StageCase {
    const char* name;
    TEXTUREOP op;
    TEXTUREARG arg1, arg2;
    std::uint32_t expected;  // texel 0x804020, diffuse 0x204060
};

// Inherits the pixel fixture, so each case starts on a new driver and no stage state carries over
// from the case before.
class DriverStageOps : public DriverPixelTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(DriverStageOps, CombineThroughTheEnginesValues) {
    const StageCase& c = GetParam();
    auto texture = driver_->CreateTextuerBuffer();
    ASSERT_EQ(texture->Create(16, 16, PF_A8R8G8B8, false, 1), 0);
    // A single colour over the whole texture keeps filtering and texel mapping out of the result;
    // only the stage operation decides it.
    Fill(*texture, [](int, int) { return 0xFF804020u; });
    Clear(0xFF000000);
    driver_->SetColorOp(0, c.op);
    driver_->SetColorArg1(0, c.arg1);
    driver_->SetColorArg2(0, c.arg2);
    const COLOR32 d = COLOR32::FromARGB(0xFF204060);
    driver_->DrawTextuer2D({0, 0}, texture.get(), RECT{0, 0, 16, 16}, {0, 0}, &d, &d, &d, &d);
    std::uint32_t got = BackBuffer()[5 * kWidth + 5];
    // Channels are compared one by one with a tolerance of 2, which absorbs rounding in the blend
    // arithmetic.
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF),
                    static_cast<int>(c.expected >> shift & 0xFF), 2)
            << c.name;
}

// Stage 0 has no earlier stage, so CURRENT there means the diffuse colour. Modulate gives 0x80 *
// 0x20 / 255 = 0x10 in red, add gives 0x80 + 0x20 = 0xA0, and subtract gives 0x80 - 0x20 = 0x60,
// while blue, 0x20 - 0x60, clamps to 0.
INSTANTIATE_TEST_SUITE_P(
    Ops, DriverStageOps,
    ::testing::Values(
        StageCase{"modulate", TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_CURRENT, 0x10100C},
        StageCase{"add", TEXTUREOP_ADD, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE, 0xA08080},
        StageCase{"selectarg2", TEXTUREOP_SELECTARG2, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE,
                  0x204060},
        StageCase{"subtract", TEXTUREOP_SUBTRACT, TEXTUREARG_TEXTURE, TEXTUREARG_CURRENT,
                  0x600000}));

// Creation, filling and the final release each happen off the main thread, while drawing and Flip
// stay on it. Each thread is joined before the next step, so the shared pointer is never touched
// by two threads at once.
TEST_F(DriverPixelTest, TexturesMadeOnTheLoaderThreadDraw) {
    std::shared_ptr<ITextuerBuffer> texture;
    std::thread loader([&] {
        texture = driver_->CreateTextuerBuffer();
        // If Create fails, the texture stays unfilled and the pixel check after the draw reports
        // it.
        if (texture->Create(16, 16, PF_A8R8G8B8, false, 0) == 0)
            Fill(*texture, [](int, int) { return 0xFFFF8000u; });
    });
    loader.join();
    ASSERT_TRUE(texture);
    Clear(0xFF000000);
    const COLOR32 white = COLOR32::White(255);
    driver_->DrawTextuer2D({8, 8}, texture.get(), RECT{0, 0, 16, 16}, {0, 0}, &white, &white,
                           &white, &white);
    EXPECT_EQ(BackBuffer()[12 * kWidth + 12], 0xFF8000u);
    std::thread releaser([&] { texture.reset(); });
    releaser.join();
    // Flip must still succeed after another thread has dropped the test's reference to a texture
    // that was just drawn.
    EXPECT_EQ(driver_->Flip(), 0);
}

TEST_F(DriverPixelTest, Mode0GivesAnR5G6B5BackBuffer) {
    // The offscreen display lists R5G6B5 modes, so the 16-bit mode exists.
    ASSERT_EQ(driver_->GetScreenModeFormat(0), PF_R5G6B5);
    EXPECT_EQ(driver_->GetScreenModeFormat(1), PF_X8R8G8B8);
    EXPECT_EQ(driver_->GetScreenModeFormat(2), PF_X8R8G8B8);
    ASSERT_EQ(driver_->ResetDevice(kWidth, kHeight, kScreenModeFull16, 0, 2, true, false), 0);
    auto back = driver_->GetBackBuffer()->GetSurface(0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetFormat(), PF_R5G6B5);
    COLOR32 red = COLOR32::FromARGB(0xFFFF0000);
    driver_->ClearTarget(&red, nullptr, 0);
    // Locks the surface directly because Pixels reads 32-bit texels, and here each one takes 16
    // bits. The pitch is therefore 64 * 2 = 128 bytes, and full red fills the top five bits: 31 <<
    // 11 = 0xF800.
    std::shared_ptr<ISurfaceBufferInfo> info;
    ASSERT_EQ(back->Lock(info), 0);
    EXPECT_EQ(info->GetPitch(), kWidth * 2);
    EXPECT_EQ(reinterpret_cast<const std::uint16_t*>(info->GetLine(3))[7], 0xF800);
    back->Unlock();
    // A held back buffer surface would make the Direct3D 9 reset below fail, so the reference is
    // dropped first.
    back.reset();
    EXPECT_EQ(driver_->ResetDevice(kWidth, kHeight, kScreenModeWindow, 0, 2, true, false), 0);
}

// The searches include the leading tab and the line end, so they match whole entries: the tab
// keeps D3DFMT_R8G8B8 from matching inside a longer name such as D3DFMT_X8R8G8B8.
TEST_F(DriverPixelTest, TheCapsReportNamesTheGLRenderer) {
    std::string text;
    driver_->GetCapsReport(text);
    EXPECT_NE(text.find("DeviceType\tD3DDEVTYPE_HAL\tHardwareT&L\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tD3DFMT_DXT1\tOK\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tD3DFMT_R8G8B8\tNONE\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tVertexShader 0\r\n\tPixelShader 0\r\n"), std::string::npos);
}

// Shader objects can be created, but loading code into them fails with a distinct result for each
// path, and unbinding with a null shader still succeeds.
TEST_F(DriverPixelTest, ShadersAreRefusedButTheObjectsExist) {
    auto vs = driver_->CreateVertexShader();
    ASSERT_TRUE(vs);
    const char text[] = "vs_1_1\n";
    // The length leaves out the terminating zero of the array.
    EXPECT_EQ(vs->CreateFromText(FVF_XYZ_DIFFUSE, text, sizeof text - 1, 0), 1);
    EXPECT_EQ(boxes_.Count(), 1);  // the assembly failure is reported
    const std::uint32_t code[] = {0xFFFE0101, 0x0000FFFF};
    // Both calls pass the same code and differ only in vertex format, so the format alone
    // separates result 2 from 3. Together they add one message box to the first.
    EXPECT_EQ(vs->Create(FVF_XYZ_DIFFUSE, code, sizeof code, 0), 2);
    EXPECT_EQ(vs->Create(FVF_XYZRHW_DIFFUSE, code, sizeof code, 0), 3);
    EXPECT_EQ(boxes_.Count(), 2);
    auto ps = driver_->CreatePixelShader();
    EXPECT_EQ(ps->Create(code, sizeof code), 1);
    EXPECT_EQ(driver_->SetVertexShader(nullptr), 0);
}

// The render device over the driver: a texture drawn opaque and with half
// alpha, read back after Flip (the back buffer is kept).
class RenderDeviceOnD3D9 : public ::testing::Test {
protected:
    // Unlike the fixture above, this one never calls Initialize or ResetDevice itself; the driver
    // goes to the render device's Create straight from its constructor. Only the screen mode is
    // set, and the test expects a 640x480 back buffer from the remaining defaults.
    void SetUp() override {
        UseTheRealLayer();
        hwnd_ = MakeWindow(640, 480);
        ASSERT_NE(hwnd_, 0u);
        driver_ = std::make_shared<CVideoCardDriverD3D9>(hwnd_);
        RENDERDEVICEPARAM p;
        p.screenMode = kScreenModeWindow;
        ASSERT_EQ(device_->Create(driver_, &p), 0);
    }
    // Takes things down in reverse order of setup: the device, the driver it was created on, then
    // the window.
    void TearDown() override {
        device_.reset();
        driver_.reset();
        if (hwnd_) platform::DestroyWindow(hwnd_);
    }
    std::uint32_t At(const std::vector<std::uint32_t>& p, int x, int y) {
        // Uses at(), so an index past the end throws and fails the test instead of reading stray
        // memory.
        return p.at(y * 640 + x);
    }

    qeltest::MessageBoxAnswer boxes_{platform::IDNO};
    platform::WindowHandle hwnd_ = 0;
    std::shared_ptr<CVideoCardDriverD3D9> driver_;
    std::unique_ptr<CRenderDevice> device_ = std::make_unique<CRenderDevice>();
};

TEST_F(RenderDeviceOnD3D9, DrawsTexturesOpaqueAndBlended) {
    CTextuerTemporary picture;
    ASSERT_EQ(picture.Create(32, 32, PF_A8R8G8B8), 0);
    Fill(*picture.GetTextuerBuffer(),
         [](int x, int) { return x < 16 ? 0xFFFF0000u : 0xFF0000FFu; });
    device_->RenderBegin();
    COLOR32 black = COLOR32::FromARGB(0xFF000000);
    // The clear goes straight to the driver while the draws go through the device; both end up in
    // the same back buffer.
    driver_->ClearTarget(&black, nullptr, 0);
    device_->SetBlendMode(0);
    ASSERT_EQ(device_->DrawTexture({100, 50}, picture, RECT{0, 0, 32, 32}, {0, 0}, 255), 0);
    ASSERT_EQ(device_->DrawTexture({200, 50}, picture, RECT{0, 0, 32, 32}, {0, 0}, 128), 0);
    device_->Flip();
    auto p = Pixels(*driver_->GetBackBuffer()->GetSurface(0));
    ASSERT_EQ(p.size(), 640u * 480u);
    // The first copy spans x 100 to 131 and y 50 to 81, so these are its red top left and blue
    // bottom right corners, followed by the untouched pixel just outside.
    EXPECT_EQ(At(p, 100, 50), 0xFF0000u);
    EXPECT_EQ(At(p, 131, 81), 0x0000FFu);
    EXPECT_EQ(At(p, 99, 50), 0u);
    // Half alpha over black: half the colour.
    EXPECT_NEAR(static_cast<int>(At(p, 205, 60) >> 16), 128, 2);
}

}  // namespace
