// The Direct3D 9 driver against a fake card: device creation, present
// parameters, display modes, conversions, resources and failure paths.

#include <gtest/gtest.h>

#include "FakeDirect3D.h"
#include "LogCapture.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/DirectGraphic9Macro.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelTextuerBufferD3D9.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"

namespace {

using namespace QelSDK;
using fake::TheCard;
using platform::D3DDISPLAYMODE;

// No window is made for this handle; it only has to be nonzero and recognizable in the present
// parameters.
constexpr platform::WindowHandle kWindow = 0x1234;

// Gives each test a fresh fake card with two 32-bit display modes and one 16-bit mode. Tests
// change the card's fields either before the driver is made, to shape the hardware it finds, or
// afterwards, to make later calls fail.
class FakeDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TheCard() is shared by all tests, so it is reset first; otherwise recorded calls and
        // forced failures would leak from one test into the next.
        TheCard() = fake::Card{};
        TheCard().modes[platform::D3DFMT_X8R8G8B8] = {{640, 480, 60, platform::D3DFMT_UNKNOWN},
                                                      {800, 600, 60, platform::D3DFMT_UNKNOWN}};
        TheCard().modes[platform::D3DFMT_R5G6B5] = {{640, 480, 60, platform::D3DFMT_UNKNOWN}};
        fake::Install();
    }

    // A driver with a device (window mode, 640 x 480).
    std::unique_ptr<CVideoCardDriverD3D9> Ready(int code = 0) {
        auto d = std::make_unique<CVideoCardDriverD3D9>(kWindow);
        EXPECT_EQ(d->Initialize(), 0);
        // The code chooses the vertex processing. The default 0 asks for hardware only, so a card
        // without it needs code 2 to get a device here.
        EXPECT_EQ(d->ResetDevice(640, 480, kScreenModeWindow, 0, code, true, false), 0);
        return d;
    }

    // Lives as long as the fixture, so its count covers every box since the test began, those
    // shown while Ready ran included.
    qeltest::MessageBoxAnswer boxes_{platform::IDNO};  // assertions go on
};

// One vertex processing code on one kind of card, with the device creations expected of it in
// order.
struct CreateCase {
    int code;
    bool hardware;
    int result;
    // The creation flags of each attempt, failed ones included; empty when the driver refuses the
    // code before it asks the card.
    std::vector<platform::DWORD> attempts;
};

class CreateAttempts : public FakeDriverTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateAttempts, FollowTheVertexProcessingCode) {
    using namespace platform;
    const CreateCase& c = GetParam();
    // Set before the driver is made, so that its first creation attempt already meets the card's
    // limit.
    TheCard().hardwareVertexProcessing = c.hardware;
    CVideoCardDriverD3D9 driver(kWindow);
    ASSERT_EQ(driver.Initialize(), 0);
    EXPECT_EQ(driver.ResetDevice(640, 480, 2, 0, c.code, true, false), c.result);
    EXPECT_EQ(TheCard().createFlags, c.attempts);
    // A back buffer exists exactly when the device was made.
    EXPECT_EQ(driver.GetBackBuffer() != nullptr, c.result == 0);
}

constexpr platform::DWORD kHw =
    platform::D3DCREATE_HARDWARE_VERTEXPROCESSING | platform::D3DCREATE_MULTITHREADED;
constexpr platform::DWORD kSw =
    platform::D3DCREATE_SOFTWARE_VERTEXPROCESSING | platform::D3DCREATE_MULTITHREADED;

// Code 0 tries hardware twice and then gives up with 1. Code 1 goes straight to software. Code 2
// tries hardware twice and falls back to software, but stops after the first attempt if that
// succeeds. Codes 3 and -1 lie outside the range and reach no creation call.
INSTANTIATE_TEST_SUITE_P(
    Codes, CreateAttempts,
    ::testing::Values(CreateCase{0, true, 0, {kHw}}, CreateCase{0, false, 1, {kHw, kHw}},
                      CreateCase{1, false, 0, {kSw}}, CreateCase{2, false, 0, {kHw, kHw, kSw}},
                      CreateCase{2, true, 0, {kHw}}, CreateCase{3, true, 1, {}},
                      CreateCase{-1, true, 1, {}}));

// The arguments for MakePresentParameters and the fields expected in its answer.
struct PresentCase {
    int mode, refresh;
    bool vsync, multiple;
    platform::D3DSWAPEFFECT swap;
    platform::UINT interval, rate;
    platform::BOOL windowed;
    platform::D3DFORMAT format;
};

class PresentParameters : public FakeDriverTest,
                          public ::testing::WithParamInterface<PresentCase> {};

TEST_P(PresentParameters, FollowModeAndSync) {
    using namespace platform;
    const PresentCase& c = GetParam();
    CVideoCardDriverD3D9 driver(kWindow);
    // Direct3D itself is enough here: the parameters are worked out from the card's modes, and no
    // device is made.
    ASSERT_EQ(driver.CreateDirect3D(), 0);
    D3DPRESENT_PARAMETERS pp =
        driver.MakePresentParameters(640, 480, c.mode, c.refresh, c.vsync, c.multiple);
    EXPECT_EQ(pp.SwapEffect, c.swap);
    EXPECT_EQ(pp.PresentationInterval, c.interval);
    EXPECT_EQ(pp.FullScreen_RefreshRateInHz, c.rate);
    EXPECT_EQ(pp.Windowed, c.windowed);
    EXPECT_EQ(pp.BackBufferFormat, c.format);
    EXPECT_EQ(pp.BackBufferCount, 1u);
    EXPECT_EQ(pp.hDeviceWindow, kWindow);
    EXPECT_EQ(pp.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(pp.Flags, D3DPRESENTFLAG_LOCKABLE_BACKBUFFER);
}

// A window takes COPY and rate 0 whatever else is asked. On the full screen with sync, multiple
// chooses between FLIP and DISCARD; without sync it is COPY with the immediate interval. 60 Hz is
// in the fixture's mode lists and is kept, while 75 Hz is not and becomes 0, Direct3D's value for
// the default rate.
INSTANTIATE_TEST_SUITE_P(
    Modes, PresentParameters,
    ::testing::Values(PresentCase{2, 60, true, true, platform::D3DSWAPEFFECT_COPY, 0, 0, 1,
                                  platform::D3DFMT_X8R8G8B8},
                      PresentCase{1, 60, true, true, platform::D3DSWAPEFFECT_FLIP, 0, 60, 0,
                                  platform::D3DFMT_X8R8G8B8},
                      PresentCase{1, 60, true, false, platform::D3DSWAPEFFECT_DISCARD, 0, 60, 0,
                                  platform::D3DFMT_X8R8G8B8},
                      PresentCase{1, 60, false, true, platform::D3DSWAPEFFECT_COPY,
                                  platform::D3DPRESENT_INTERVAL_IMMEDIATE, 60, 0,
                                  platform::D3DFMT_X8R8G8B8},
                      PresentCase{1, 75, true, false, platform::D3DSWAPEFFECT_DISCARD, 0, 0, 0,
                                  platform::D3DFMT_X8R8G8B8},
                      PresentCase{0, 60, true, false, platform::D3DSWAPEFFECT_DISCARD, 0, 60, 0,
                                  platform::D3DFMT_R5G6B5}));

// The formats under which the card lists modes, the desktop's format, and the answers expected for
// screen modes 0, 1 and 2.
struct ModeCase {
    const char* name;
    std::vector<platform::D3DFORMAT> listed;
    platform::D3DFORMAT desktop;
    platform::D3DFORMAT mode0, mode1, mode2;
};

class ScreenModes : public FakeDriverTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ScreenModes, TakeTheLastFormatFoundAndTheDesktops) {
    const ModeCase& c = GetParam();
    // Drops the fixture's modes, which would otherwise add R5G6B5 and X8R8G8B8 to every case.
    TheCard().modes.clear();
    for (platform::D3DFORMAT f : c.listed)
        TheCard().modes[f] = {{640, 480, 60, platform::D3DFMT_UNKNOWN}};
    TheCard().desktop.Format = c.desktop;
    CVideoCardDriverD3D9 driver(kWindow);
    ASSERT_EQ(driver.CreateDirect3D(), 0);
    EXPECT_EQ(driver.GetScreenModeD3DFormat(0), c.mode0) << c.name;
    EXPECT_EQ(driver.GetScreenModeD3DFormat(1), c.mode1) << c.name;
    EXPECT_EQ(driver.GetScreenModeD3DFormat(2), c.mode2) << c.name;
    // 3 is past the last screen mode and gives no format, without an error code to tell it apart.
    EXPECT_EQ(driver.GetScreenModeD3DFormat(3), platform::D3DFMT_UNKNOWN);
    // When mode 0 has no format, the call asks for mode 3 instead, so that PF_NONE is expected
    // either way.
    EXPECT_EQ(driver.GetScreenModeFormat(c.mode0 ? 0 : 3),
              c.mode0 ? ToPixelFormat(c.mode0) : PF_NONE);
}

using namespace platform;
// Mode 0 looks among the 16-bit formats and mode 1 among the 32-bit ones, and a later find
// replaces an earlier: with both X1R5G5B5 and R5G6B5 listed, the answer is R5G6B5. Mode 2 follows
// the desktop, but a 10-bit or palette desktop gives D3DFMT_UNKNOWN.
INSTANTIATE_TEST_SUITE_P(Cards, ScreenModes,
                         ::testing::Values(ModeCase{"15-bit only",
                                                    {D3DFMT_X1R5G5B5},
                                                    D3DFMT_X8R8G8B8,
                                                    D3DFMT_X1R5G5B5,
                                                    D3DFMT_UNKNOWN,
                                                    D3DFMT_X8R8G8B8},
                                           ModeCase{"565 beats 555",
                                                    {D3DFMT_X1R5G5B5, D3DFMT_R5G6B5},
                                                    D3DFMT_X8R8G8B8,
                                                    D3DFMT_R5G6B5,
                                                    D3DFMT_UNKNOWN,
                                                    D3DFMT_X8R8G8B8},
                                           ModeCase{"alpha beats x",
                                                    {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8},
                                                    D3DFMT_R5G6B5,
                                                    D3DFMT_UNKNOWN,
                                                    D3DFMT_A8R8G8B8,
                                                    D3DFMT_R5G6B5},
                                           ModeCase{"10-bit desktop",
                                                    {D3DFMT_X8R8G8B8},
                                                    D3DFMT_A2R10G10B10,
                                                    D3DFMT_UNKNOWN,
                                                    D3DFMT_X8R8G8B8,
                                                    D3DFMT_UNKNOWN},
                                           ModeCase{"8-bit desktop",
                                                    {D3DFMT_R5G6B5},
                                                    D3DFMT_P8,
                                                    D3DFMT_R5G6B5,
                                                    D3DFMT_UNKNOWN,
                                                    D3DFMT_UNKNOWN}));

TEST_F(FakeDriverTest, TenBitModesAreListedWithoutAFormatOrAReport) {
    // Added to the fixture's three modes, which makes the four entries expected below.
    TheCard().modes[D3DFMT_A2R10G10B10] = {{1920, 1080, 60, D3DFMT_UNKNOWN}};
    CVideoCardDriverD3D9 driver(kWindow);
    ASSERT_EQ(driver.CreateDirect3D(), 0);
    auto modes = driver.EnumDisplayModes();
    ASSERT_EQ(modes.size(), 4u);
    // Enumeration order: R5G6B5, then X8R8G8B8, then the 10-bit one.
    EXPECT_EQ(modes[0].format, PF_R5G6B5);
    EXPECT_EQ(modes[1].format, PF_X8R8G8B8);
    EXPECT_EQ(modes[2].width, 800);
    // The mode stays in the list with its size, so a caller must expect entries without an engine
    // format.
    EXPECT_EQ(modes[3].format, PF_NONE);
    EXPECT_EQ(modes[3].width, 1920);
    EXPECT_EQ(boxes_.Count(), 0);
}

// Takes each engine format to Direct3D and back. The way back need not end where it began: PF_P8
// and PF_A8P8 share D3DFMT_P8, which returns as PF_A8P8.
TEST(FormatTables, ConvertBothWays) {
    qeltest::MessageBoxAnswer boxes(IDNO);
    struct Case {
        PIXELFORMAT engine;
        D3DFORMAT d3d;
        PIXELFORMAT back;
    } cases[] = {{PF_A8R8G8B8, D3DFMT_A8R8G8B8, PF_A8R8G8B8},
                 {PF_X8R8G8B8, D3DFMT_X8R8G8B8, PF_X8R8G8B8},
                 {PF_R8G8B8, D3DFMT_R8G8B8, PF_R8G8B8},
                 {PF_A4R4G4B4, D3DFMT_A4R4G4B4, PF_A4R4G4B4},
                 {PF_R5G6B5, D3DFMT_R5G6B5, PF_R5G6B5},
                 {PF_X1R5G5B5, D3DFMT_X1R5G5B5, PF_X1R5G5B5},
                 {PF_A1R5G5B5, D3DFMT_A1R5G5B5, PF_A1R5G5B5},
                 {PF_P8, D3DFMT_P8, PF_A8P8},
                 {PF_A8P8, D3DFMT_P8, PF_A8P8},
                 {PF_DXT1, D3DFMT_DXT1, PF_DXT1},
                 {PF_DXT5, D3DFMT_DXT5, PF_DXT5},
                 {PF_D16, D3DFMT_D16, PF_D16},
                 {PF_D24X8, D3DFMT_D24X8, PF_D24X8},
                 {PF_D24S8, D3DFMT_D24S8, PF_D24S8},
                 {PF_NONE, D3DFMT_UNKNOWN, PF_NONE}};
    for (const Case& c : cases) {
        EXPECT_EQ(ToD3DFormat(c.engine), c.d3d) << c.engine;
        EXPECT_EQ(ToPixelFormat(c.d3d), c.back) << c.engine;
    }
    // PF_NONE and D3DFMT_UNKNOWN are in the table as a regular pair, so converting them raises no
    // report.
    EXPECT_EQ(boxes.Count(), 0);
    // 32-bit depth has no Direct3D counterpart; 10-bit colour no engine one.
    EXPECT_EQ(ToD3DFormat(PF_D32), D3DFMT_UNKNOWN);
    EXPECT_EQ(ToPixelFormat(D3DFMT_A2R10G10B10), PF_NONE);
    // One report for each of the two formats without a counterpart.
    EXPECT_EQ(boxes.Count(), 2);
}

// A side that is already a power of two stays, as 4096 does, while 17 goes up to 32 and 300 to
// 512. A width of 0 becomes 16 instead of failing.
TEST_F(FakeDriverTest, TextureSidesRoundUpToPowersOfTwo) {
    auto driver = Ready();
    struct Case {
        int width, height;
        UINT expectW, expectH;
    } cases[] = {{640, 480, 1024, 512}, {300, 20, 512, 32}, {0, 16, 16, 16}, {4096, 17, 4096, 32}};
    for (const Case& c : cases) {
        // Emptied for each case, so that entry 0 is the texture just made.
        TheCard().textures.clear();
        auto t = driver->CreateTextuerBuffer();
        ASSERT_EQ(t->Create(c.width, c.height, PF_A8R8G8B8, false, 1), 0);
        ASSERT_EQ(TheCard().textures.size(), 1u);
        EXPECT_EQ(TheCard().textures[0].width, c.expectW);
        EXPECT_EQ(TheCard().textures[0].height, c.expectH);
        EXPECT_EQ(TheCard().textures[0].pool, D3DPOOL_MANAGED);
        // The buffer reports the rounded size, not the one asked for; texture coordinates worked
        // out from it must allow for that.
        EXPECT_EQ(t->GetWidth(), c.expectW);
    }
    EXPECT_EQ(boxes_.Count(), 0);
}

TEST_F(FakeDriverTest, ATextureSideAbove4096IsReportedOnceAndKept) {
    auto driver = Ready();
    auto t = driver->CreateTextuerBuffer();
    t->Create(5000, 10, PF_A8R8G8B8, false, 1);
    // The oversized width goes to the card as 5000 without rounding, while the height of 10 is
    // still rounded to 16.
    EXPECT_EQ(boxes_.Count(), 1);
    ASSERT_FALSE(TheCard().textures.empty());
    EXPECT_EQ(TheCard().textures[0].width, 5000u);
    EXPECT_EQ(TheCard().textures[0].height, 16u);
}

TEST_F(FakeDriverTest, ACardWantingSquaresGetsTheLargerSide) {
    TheCard().squareOnly = true;
    auto driver = Ready();
    auto t = driver->CreateTextuerBuffer();
    ASSERT_EQ(t->Create(1000, 500, PF_X8R8G8B8, false, 0), 0);
    // The card is asked twice, and the second request is the square one: 1000 by 500 rounds to
    // 1024 by 512, whose larger side then serves for both.
    ASSERT_EQ(TheCard().textures.size(), 2u);
    EXPECT_EQ(TheCard().textures[1].width, 1024u);
    EXPECT_EQ(TheCard().textures[1].height, 1024u);
    // The level count passes through unchanged; 0 asks Direct3D for the full chain of mipmaps.
    EXPECT_EQ(TheCard().textures[1].levels, 0u);
    EXPECT_EQ(t->GetHeight(), 1024u);
}

TEST_F(FakeDriverTest, RenderTexturesLiveInTheDefaultPool) {
    auto driver = Ready();
    auto t = driver->CreateTextuerBuffer();
    ASSERT_EQ(t->Create(64, 64, PF_A8R8G8B8, true, 1), 0);
    // Direct3D allows the render target usage only in the default pool, so these textures can't be
    // managed like the ordinary ones.
    EXPECT_EQ(TheCard().textures[0].usage, D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(TheCard().textures[0].pool, D3DPOOL_DEFAULT);
}

// 28 * 4 is 112 bytes and becomes 128; six indices take 12 or 24 bytes and become 32 in both
// widths.
TEST_F(FakeDriverTest, BufferLengthsRoundUpTo32Bytes) {
    auto driver = Ready();
    auto vb = driver->CreateVertexBuffer();
    ASSERT_EQ(vb->Create(28, 4, FVF_XYZRHW_DIFFUSE_TEX1), 0);
    EXPECT_EQ(TheCard().vertexBufferLengths, std::vector<UINT>{128});
    // Only the allocation is rounded. The stride stays 28, as rounding it would shift every vertex
    // after the first.
    EXPECT_EQ(vb->GetStride(), 28);
    auto ib16 = driver->CreateIndexBuffer();
    auto ib32 = driver->CreateIndexBuffer();
    ASSERT_EQ(ib16->Create(2, 6), 0);
    ASSERT_EQ(ib32->Create(4, 6), 0);
    ASSERT_EQ(TheCard().indexBufferLengths.size(), 2u);
    EXPECT_EQ(TheCard().indexBufferLengths[0], std::make_pair(UINT{32}, D3DFMT_INDEX16));
    EXPECT_EQ(TheCard().indexBufferLengths[1], std::make_pair(UINT{32}, D3DFMT_INDEX32));
    // A size whose bytes overflow is refused without asking the card.
    EXPECT_EQ(vb->Create(1 << 20, 1 << 20, FVF_XYZRHW_DIFFUSE), 1);
    // 2^20 times 2^20 is 2^40 bytes, too many for a 32-bit length, so the list still holds just
    // the first buffer.
    EXPECT_EQ(TheCard().vertexBufferLengths.size(), 1u);
}

TEST_F(FakeDriverTest, ANeverSetLightStartsFromTheDefaultLight) {
    auto driver = Ready();
    // Direct3D takes a light as one whole structure, so setting a single value has to supply all
    // the others. For a light not set before they come from the driver's default, whose diffuse
    // alpha is 0.
    ASSERT_EQ(driver->SetLightRange(3, 50.0f), 0);
    const D3DLIGHT9& l = TheCard().lights.at(3);
    EXPECT_EQ(l.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(l.Range, 50.0f);
    EXPECT_FLOAT_EQ(l.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(l.Diffuse.a, 0.0f);
    EXPECT_FLOAT_EQ(l.Specular.g, 0.2f);
    EXPECT_FLOAT_EQ(l.Ambient.b, 0.5f);
    EXPECT_FLOAT_EQ(l.Direction.z, 1.0f);
    // Other values keep the kind; the change after keeps the range.
    ASSERT_EQ(driver->SetLightType(3, static_cast<LIGHTTYPE>(7)), 0);
    // 7 is no known light type; the call still answers 0 and the light stays directional.
    EXPECT_EQ(TheCard().lights.at(3).Type, D3DLIGHT_DIRECTIONAL);
    // Alpha comes first in FLOATCOLOR, so this is full red with alpha 0.5.
    FLOATCOLOR red{0.5f, 1.0f, 0.0f, 0.0f};
    ASSERT_EQ(driver->SetLightDiffuse(3, &red), 0);
    EXPECT_FLOAT_EQ(TheCard().lights.at(3).Diffuse.a, 0.5f);
    // Three changes in a row have kept the range, so each one starts from the light's current
    // state.
    EXPECT_FLOAT_EQ(TheCard().lights.at(3).Range, 50.0f);
}

TEST_F(FakeDriverTest, TextureOperationsAreCheckedOnlyWhereTheCapsSay) {
    TheCard().textureOpCaps = 0x8;  // MODULATE only
    auto driver = Ready();
    // MODULATE2X is answered with true although the card's bits lack it: only some operations are
    // looked up in the caps. SUBTRACT and SELECTARG2 are among those that are, and fail here.
    EXPECT_TRUE(driver->IsTextureOpSupported(TEXTUREOP_MODULATE2X));
    EXPECT_TRUE(driver->IsTextureOpSupported(TEXTUREOP_DISABLE));
    EXPECT_TRUE(driver->IsTextureOpSupported(TEXTUREOP_MODULATE));
    EXPECT_FALSE(driver->IsTextureOpSupported(TEXTUREOP_SUBTRACT));
    EXPECT_FALSE(driver->IsTextureOpSupported(TEXTUREOP_SELECTARG2));
}

TEST_F(FakeDriverTest, MatricesReadAsTheIdentityWhenTheDeviceRefuses) {
    auto driver = Ready();
    // Set after Ready, so that the device comes up normally and only the later matrix read is
    // refused.
    TheCard().refuseTransforms = true;
    // The getter returns a matrix and has no room for an error code, so a refused read must still
    // give usable numbers.
    D3DXMATRIX m = driver->GetWorldMatrix(0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f);
}

TEST_F(FakeDriverTest, StateTablesGoBothWays) {
    auto driver = Ready();
    // 0 to 11 are the operations the driver accepts for a stage; 12 is tried below and refused.
    // The getter must turn Direct3D's value back into the engine's.
    for (int op = 0; op <= 11; ++op) {
        ASSERT_EQ(driver->SetColorOp(1, static_cast<TEXTUREOP>(op)), 0);
        EXPECT_EQ(driver->GetColorOp(1), op);
    }
    for (int arg = 0; arg <= 2; ++arg) {
        ASSERT_EQ(driver->SetColorArg2(0, static_cast<TEXTUREARG>(arg)), 0);
        EXPECT_EQ(driver->GetColorArg2(0), arg);
    }
    // The right-hand numbers are Direct3D's own blend values, read from the card's render state,
    // so an error made alike in the setter and the getter could not hide.
    struct Blend {
        BLENDMODE engine;
        DWORD d3d;
    } blends[] = {{BLENDMODE_SRCCOLOR, 3},    {BLENDMODE_INVDESTCOLOR, 10}, {BLENDMODE_SRCALPHA, 5},
                  {BLENDMODE_INVSRCALPHA, 6}, {BLENDMODE_ZERO, 1},          {BLENDMODE_ONE, 2}};
    for (const Blend& b : blends) {
        ASSERT_EQ(driver->SetSrcBlend(b.engine), 0);
        EXPECT_EQ(TheCard().renderStates[D3DRS_SRCBLEND], b.d3d);
    }
    EXPECT_EQ(driver->SetVertexBlend(VERTEXBLEND_0WEIGHTS), 0);
    // 256 is D3DVBF_0WEIGHTS. Indexed blending has to be switched on together with it, and off
    // again when blending is disabled.
    EXPECT_EQ(TheCard().renderStates[D3DRS_VERTEXBLEND], 256u);
    EXPECT_EQ(TheCard().renderStates[D3DRS_INDEXEDVERTEXBLENDENABLE], 1u);
    EXPECT_EQ(driver->SetVertexBlend(VERTEXBLEND_DISABLE), 0);
    EXPECT_EQ(TheCard().renderStates[D3DRS_INDEXEDVERTEXBLENDENABLE], 0u);
    // A fill mode out of range fails without a message box, unlike the values tried at the end;
    // the count of 0 below relies on that.
    EXPECT_EQ(driver->SetFillMode(static_cast<FILLMODE>(3)), 1);
    driver->SetZWriteEnable(true);
    EXPECT_TRUE(driver->GetZWriteEnable());
    driver->SetZWriteEnable(false);
    EXPECT_FALSE(driver->GetZWriteEnable());
    COLOR32 ambient(0x30, 0x20, 0x10, 0xFF);
    driver->SetAmbient(&ambient);
    // COLOR32 takes blue, green, red and alpha in this order, so 0x30, 0x20, 0x10 becomes
    // 0x102030. The alpha of 0xFF does not reach the state.
    EXPECT_EQ(TheCard().renderStates[D3DRS_AMBIENT], 0x102030u);
    EXPECT_EQ(boxes_.Count(), 0);
    // Values past a table are reported and set nothing.
    EXPECT_EQ(driver->SetSrcBlend(static_cast<BLENDMODE>(10)), 1);
    EXPECT_EQ(driver->SetColorOp(0, static_cast<TEXTUREOP>(12)), 1);
    EXPECT_EQ(driver->SetZFunc(static_cast<CMPFUNC>(9)), 1);
    // One report for each of the three refused values.
    EXPECT_EQ(boxes_.Count(), 3);
}

TEST_F(FakeDriverTest, TheCapsReportHasTheAdapterAndDeviceLines) {
    auto driver = Ready();
    // The report is appended, so text already in the string must survive at its front.
    std::string text = "before\r\n";
    ASSERT_EQ(driver->GetCapsReport(text), 0);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test of the prefix.
    EXPECT_EQ(text.rfind("before\r\nAdapter Caps" + std::string(64, '-') + "\r\n", 0), 0u);
    EXPECT_NE(text.find("Driver fake 1.0\r\nDescription fake card\r\nVendorId 10de\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\r\n\r\nDevice Caps" + std::string(64, '-') + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tWidth=1024 Height=768\r\n\tRefreshRate=60\r\n\tBackBufferNum=1\r\n"
                        "\tPixelFormat=X8R8G8B8\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("DeviceType\tD3DDEVTYPE_HAL\tHardwareT&L\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tONE\t\tOK\r\n"), std::string::npos);
    // The byte count is given in megabytes too: 67108864 / 1048576 is 64.
    EXPECT_NE(text.find("GetAvailableTextureMem 67108864 (64M)\r\n"), std::string::npos);
    // The fake card refuses palette textures and takes DXT1, so both answers of the format table
    // are seen.
    EXPECT_NE(text.find("\tD3DFMT_P8\tNONE\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tD3DFMT_DXT1\tOK\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tMODULATE\tOK\r\n"), std::string::npos);
    const std::string tail =
        "ShaderVersion\r\n\tVertexShader fffe0101\r\n\tPixelShader ffff0104\r\n";
    // The shader versions must be the last lines, with nothing after them.
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(FakeDriverTest, SoftwareProcessingIsReported) {
    TheCard().hardwareVertexProcessing = false;
    // Code 2 is needed here, since it falls back to software processing on such a card; code 0
    // would leave the test without a device.
    auto driver = Ready(2);
    std::string text;
    driver->GetCapsReport(text);
    EXPECT_NE(text.find("DeviceType\tD3DDEVTYPE_HAL\tSoftwareT&L\r\n"), std::string::npos);
}

TEST_F(FakeDriverTest, AFailingPresentIsLoggedWhenItStartsAndWhenItStops) {
    auto driver = Ready();
    // Opened after the device is made, so that lines logged during creation don't enter the
    // counts.
    qeltest::LogCapture log;
    TheCard().presentResult = D3DERR_DEVICELOST;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(driver->Flip(), 1);
    // All fifty calls answer 1, but only the first writes a line; a lost device would otherwise
    // fill the log at every frame.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(SJIS("D3D9::Flip()に失敗")), 1);
    TheCard().presentResult = D3D_OK;
    EXPECT_EQ(driver->Flip(), 0);
    ASSERT_EQ(log.Lines().size(), 2u);
    // The line written at the first success tells how many presents failed in between.
    EXPECT_NE(log.Lines()[1].find("50"), std::string::npos);
    EXPECT_EQ(driver->Flip(), 0);
    // A success that follows another success adds nothing.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(FakeDriverTest, NullArgumentsUnbindOrFailWithoutACrash) {
    auto driver = Ready();
    qeltest::LogCapture log;
    // A device can't be without a render target, so null is an error here, while for the depth
    // surface, the stream and the indices it means unbinding.
    EXPECT_EQ(driver->SetRenderTarget(nullptr), 2);
    EXPECT_EQ(log.Count(SJIS("SetRenderTarget()に失敗")), 1);
    EXPECT_EQ(driver->SetDepthSurface(nullptr), 0);
    EXPECT_EQ(driver->GetDepthSurface(), nullptr);
    // Relies on the depth surface having been unbound just above.
    EXPECT_EQ(driver->ClearDepth(1.0f, nullptr, 0), 0);  // nothing to clear
    EXPECT_EQ(driver->SetStreamSource(0, nullptr), 0);
    EXPECT_EQ(driver->SetIndices(nullptr, 0), 0);
    EXPECT_EQ(boxes_.Count(), 0);
}

TEST_F(FakeDriverTest, ATooSmallDepthSurfaceIsRefused) {
    auto driver = Ready();
    qeltest::LogCapture log;
    auto small = driver->CreateSurface();
    ASSERT_EQ(small->Create(320, 240, PF_D16), 0);
    // 320 by 240 can't cover the 640 by 480 target, so the call fails and the depth surface bound
    // before stays in use.
    EXPECT_EQ(driver->SetDepthSurface(small.get()), 1);
    EXPECT_EQ(log.Count(SJIS("Zバッファの方が小さいです")), 1);
    EXPECT_EQ(driver->GetDepthSurface()->GetWidth(), 640);
    // A target larger than the depth surface: depth is not usable.
    auto big = driver->CreateSurface();
    ASSERT_EQ(big->Create(1024, 1024, PF_X8R8G8B8), 0);
    // The reverse order is accepted: a target of 1024 by 1024 replaces the old one although the
    // depth surface is only 640 by 480.
    EXPECT_EQ(driver->SetRenderTarget(big.get()), 0);
    EXPECT_EQ(driver->GetRenderTarget()->GetWidth(), 1024);
}

TEST_F(FakeDriverTest, AFailedResetLeavesNoSurfacesUntilTheNextOne) {
    auto driver = Ready();
    // The failure is arranged only after Ready, so the driver has surfaces to lose.
    TheCard().resetResult = D3DERR_INVALIDCALL;
    EXPECT_EQ(driver->ResetDevice(800, 600, kScreenModeWindow, 0, 0, true, false), 2);
    // Direct3D can't reset a device while such surfaces are still held, so they are let go
    // beforehand and are gone if the reset fails. Callers have to check for null until a later
    // reset succeeds.
    EXPECT_EQ(driver->GetBackBuffer(), nullptr);
    EXPECT_EQ(driver->GetRenderTarget(), nullptr);
    EXPECT_EQ(driver->GetDepthSurface(), nullptr);
    EXPECT_EQ(driver->GetDefaultDepthSurface(), nullptr);
    TheCard().resetResult = D3D_OK;
    // The same call works again on the same driver, and the new surfaces have the new size.
    EXPECT_EQ(driver->ResetDevice(800, 600, kScreenModeWindow, 0, 0, true, false), 0);
    ASSERT_NE(driver->GetBackBuffer(), nullptr);
    EXPECT_EQ(driver->GetBackBuffer()->GetWidth(), 800);
    EXPECT_EQ(driver->GetBackBuffer()->GetFormat(), PF_NONE);
    EXPECT_EQ(driver->GetRenderTarget()->GetHeight(), 600);
    // The single entry is the creation in Ready; neither reset went through device creation again.
    EXPECT_EQ(TheCard().createFlags.size(), 1u);  // reset, not made again
}

TEST_F(FakeDriverTest, WithoutADeviceOperationsReportAndFail) {
    CVideoCardDriverD3D9 driver(kWindow);
    EXPECT_EQ(driver.SetAlphaBlendEnable(true), 1);
    EXPECT_EQ(driver.BeginScene(), 1);
    // A getter can't answer with an error code, so it reports the missing device and returns
    // false.
    EXPECT_FALSE(driver.GetLightingEnable());
    // Each of the three calls reports for itself; repeated reports are not held back.
    EXPECT_EQ(boxes_.Count(), 3);
    EXPECT_EQ(boxes_.LastText().find(SJIS("デバイスが作成されていません")) != std::string::npos,
              true);
    EXPECT_EQ(driver.SetTextuer(0, nullptr), 1);
    // SetTextuer has its own wording for the missing device, so the two texts are checked apart.
    EXPECT_NE(boxes_.LastText().find(SJIS("デバイスがまだ作成されていません")), std::string::npos);
}

TEST_F(FakeDriverTest, InitializeWithoutAWindowIsReported) {
    // The default constructor leaves the driver without a window handle.
    CVideoCardDriverD3D9 driver;
    driver.Initialize();
    EXPECT_EQ(boxes_.Count(), 1);
    EXPECT_NE(boxes_.LastText().find(SJIS("ウィンドウハンドル")), std::string::npos);
}

TEST_F(FakeDriverTest, RectangleDrawsUseTheirLayoutsAndAnswerZero) {
    auto driver = Ready();
    auto t = driver->CreateTextuerBuffer();
    ASSERT_EQ(t->Create(64, 64, PF_A8R8G8B8, false, 1), 0);
    COLOR32 white = COLOR32::White(255);
    // Every draw is made to fail from here on, yet both calls below answer 0: a draw failure shows
    // in the log and not in the result.
    fake::Direct3D::lastDevice->drawResult = D3DERR_INVALIDCALL;
    qeltest::LogCapture log;
    EXPECT_EQ(driver->DrawTextuer2D({10, 20}, t.get(), RECT{0, 0, 64, 32}, {0, 0}, &white, &white,
                                    &white, &white),
              0);
    // A textured rectangle needs texture coordinates in its vertices; the plain one further down
    // leaves them out.
    EXPECT_EQ(fake::Direct3D::lastDevice->lastFvf, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    EXPECT_EQ(driver->DrawRect2D(RECTF{0, 0, 8, 8}, {1, 1}, 0, {0, 0, 1}, {0, 0}, &white, &white,
                                 &white, &white),
              0);
    EXPECT_EQ(fake::Direct3D::lastDevice->lastFvf, D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    EXPECT_EQ(log.Count(SJIS("描画失敗")), 1);  // the repeated failure once
}

TEST_F(FakeDriverTest, TheWhiteMaterialForNull) {
    auto driver = Ready();
    // Null is no error: it stands for a material whose colours are 1, with power 0.
    ASSERT_EQ(driver->SetMaterial(nullptr), 0);
    D3DMATERIAL9 m;
    fake::Direct3D::lastDevice->GetMaterial(&m);
    EXPECT_FLOAT_EQ(m.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(m.Emissive.a, 1.0f);
    EXPECT_FLOAT_EQ(m.Power, 0.0f);
    POLYGONMATERIAL given;
    // Alpha comes first again, so 0.25 has to arrive as the alpha and 1.0 as the blue; a copy in
    // red, green, blue, alpha order would fail below.
    given.diffuse = {0.25f, 0.5f, 0.75f, 1.0f};
    given.power = 8;
    ASSERT_EQ(driver->SetMaterial(&given), 0);
    fake::Direct3D::lastDevice->GetMaterial(&m);
    EXPECT_FLOAT_EQ(m.Diffuse.a, 0.25f);
    EXPECT_FLOAT_EQ(m.Diffuse.r, 0.5f);
    EXPECT_FLOAT_EQ(m.Diffuse.b, 1.0f);
    EXPECT_FLOAT_EQ(m.Power, 8.0f);
}

}  // namespace
