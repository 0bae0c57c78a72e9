// The software driver's states, resources and display handling.
#include <gtest/gtest.h>

#include <bit>

#include "DriverFixtures.h"
#include "QelSDK/Graphic/DazeZivozad/QelIndexBufferFS.h"
#include "QelSDK/Graphic/DazeZivozad/QelTextuerBufferFS.h"
#include "QelSDK/Graphic/DazeZivozad/QelVertexBufferFS.h"

using namespace QelSDK;
using softtest::FakeDisplay;
using softtest::SoftwareDriverTest;

namespace {

// For the supported rows the coordinate count equals the format number modulo 5: 7 gives 2, 11
// gives 1. The unsupported ones clear both derived values, yet GetFVF still answers the number
// that was set.
TEST_F(SoftwareDriverTest, SetFVFTable) {
    struct Row {
        FVF fvf;
        std::uint32_t supported, coords;
    };
    const Row rows[] = {{FVF(0), 1, 0},  {FVF(5), 1, 0},  {FVF(10), 1, 0}, {FVF(1), 1, 1},
                        {FVF(6), 1, 1},  {FVF(11), 1, 1}, {FVF(2), 1, 2},  {FVF(7), 1, 2},
                        {FVF(12), 1, 2}, {FVF(3), 0, 0},  {FVF(9), 0, 0},  {FVF(13), 0, 0},
                        {FVF(20), 0, 0}};
    for (const Row& row : rows) {
        driver_->SetFVF(row.fvf);
        EXPECT_EQ(driver_->GetFVF(), row.fvf);
        EXPECT_EQ(driver_->GetRenderState().formatSupported, row.supported) << row.fvf;
        EXPECT_EQ(driver_->GetRenderState().texCoordCount, row.coords) << row.fvf;
    }
}

TEST_F(SoftwareDriverTest, ResetDeviceLeavesItsStatesSurfacesAndDisplay) {
    // These states are moved off their defaults first; otherwise the checks after the reset would
    // pass even if it left everything alone.
    driver_->SetAlphaBlendEnable(true);
    driver_->SetCullMode(CULLMODE_CCW);
    driver_->SetColorOp(2, TEXTUREOP_ADD);
    D3DXMATRIX m = D3DXMatrixIdentityValue();
    m(3, 0) = 5.0f;
    driver_->SetWorldMatrix(3, &m);
    driver_->SetFVF(FVF_XYZRHW_DIFFUSE_TEX1);
    ASSERT_EQ(driver_->ResetDevice(320, 200, 2, 60, 0, false, false), 0);

    // softtest::DefaultState builds this same state by hand for the pixel routines, so a changed
    // default has to be changed there too.
    const FSRENDERSTATE& s = driver_->GetRenderState();
    EXPECT_EQ(s.alphaTest, 0u);
    EXPECT_EQ(s.alphaRef, 0.0f);
    EXPECT_EQ(s.alphaFunc, 2u);
    EXPECT_EQ(s.zEnable, 0u);
    EXPECT_EQ(s.zFunc, 2u);
    EXPECT_EQ(s.cullMode, 0u);
    EXPECT_EQ(s.alphaBlend, 0u);
    EXPECT_EQ(s.lighting, 0u);
    EXPECT_EQ(s.srcBlend, 9u);
    EXPECT_EQ(s.destBlend, 8u);
    EXPECT_EQ(s.blendOp, 0u);
    for (int st = 0; st < 4; ++st) {
        const FSSTAGESTATE& g = s.stage[st];
        // Only stage 0 is active after a reset: colour operation 3 is modulate and alpha operation
        // 1 selects the first argument. The other stages hold 0 for both.
        EXPECT_EQ(g.colorOp, st == 0 ? 3u : 0u) << st;
        EXPECT_EQ(g.alphaOp, st == 0 ? 1u : 0u) << st;
        EXPECT_EQ(g.colorArg0, 2u);
        EXPECT_EQ(g.colorArg1, 2u);
        EXPECT_EQ(g.colorArg2, 0u);
        EXPECT_EQ(g.alphaArg0, 2u);
        EXPECT_EQ(g.alphaArg1, 2u);
        EXPECT_EQ(g.alphaArg2, 0u);
        EXPECT_EQ(g.minFilter, 1u);
        EXPECT_EQ(g.magFilter, 1u);
        EXPECT_EQ(g.addressU, 0u);
        EXPECT_EQ(g.addressV, 0u);
    }
    // The key after the reset still has the format's one stage.
    EXPECT_EQ(MakePixelRoutineKey(s).size(), 40u);
    // Element (3, 0) is the x translation, set to 5 above; 0 shows that the matrix went back to
    // identity.
    EXPECT_EQ(driver_->GetWorldMatrix(3)(3, 0), 0.0f);
    EXPECT_EQ(*driver_->GetViewport(), VIEWPORT(0, 0, 320, 200, 0.0f, 1.0f));

    IBackBuffer* back = driver_->GetBackBuffer();
    EXPECT_EQ(back->GetWidth(), 320);
    EXPECT_EQ(back->GetHeight(), 200);
    EXPECT_EQ(back->GetFormat(), PF_X8R8G8B8);
    EXPECT_EQ(back->GetSurface(0)->GetFormat(), PF_X8R8G8B8);
    // The reset also binds its new surfaces, so drawing can start without a call to set the target
    // or the depth surface.
    EXPECT_EQ(driver_->GetRenderTarget(), back->GetSurface(0).get());
    EXPECT_EQ(driver_->GetDepthSurface(), driver_->GetDefaultDepthSurface());
    EXPECT_EQ(driver_->GetDefaultDepthSurface()->GetWidth(), 320);
    EXPECT_EQ(driver_->GetDefaultDepthSurface()->GetFormat(), PF_D32);
    EXPECT_EQ(driver_->GetTextuer(0), nullptr);
    // A window-mode reset must leave the display alone: neither a mode change nor a restore is
    // recorded.
    EXPECT_TRUE(display_.changes.empty());
    EXPECT_EQ(Reports(), 0);
}

TEST_F(SoftwareDriverTest, AResetMakesANewBackBufferSurface) {
    // Holding the shared pointer keeps the old surface alive past the reset, which also rules out
    // that the new one merely reuses its address.
    std::shared_ptr<ISurfaceBuffer> before = driver_->GetBackBuffer()->GetSurface(0);
    ASSERT_EQ(driver_->ResetDevice(640, 480, 2, 60, 0, false, false), 0);
    EXPECT_NE(driver_->GetBackBuffer()->GetSurface(0), before);
    EXPECT_EQ(before->GetWidth(), 640);  // the old one stays usable
}

TEST_F(SoftwareDriverTest, ViewportMatrixOf640By480) {
    const VIEWPORT vp(0, 0, 640, 480, 0.0f, 1.0f);
    ASSERT_EQ(driver_->SetViewport(&vp), 0);
    // Row-vector layout: x' = 320x + 320 and y' = -240y + 240. The clip corner (-1, 1) lands on
    // pixel position (0, 0) and (1, -1) on (640, 480); y is negated because screen rows grow
    // downwards.
    const float expected[4][4] = {{320, 0, 0, 0}, {0, -240, 0, 0}, {0, 0, 1, 0}, {320, 240, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(driver_->GetViewportMatrix()(r, c), expected[r][c]);
    EXPECT_EQ(*driver_->GetViewport(), vp);
}

// The byte is stored as a fraction of 255, and both ends have to be exact, hence the comparison
// without a tolerance.
TEST_F(SoftwareDriverTest, AlphaReferenceScalesTo1) {
    driver_->SetAlphaRef(255);
    EXPECT_EQ(driver_->GetRenderState().alphaRef, 1.0f);
    driver_->SetAlphaRef(0);
    EXPECT_EQ(driver_->GetRenderState().alphaRef, 0.0f);
}

// The indices tried lie just outside the valid ranges: texture stages run from 0 to 3 and world
// matrices from 0 to 15, and stream 8 is refused. A refused setter answers 1.
TEST_F(SoftwareDriverTest, OutOfRangeIndicesReportAndChangeNothing) {
    const FSRENDERSTATE before = driver_->GetRenderState();
    CTextuerBufferFS texture;
    EXPECT_EQ(driver_->SetTextuer(4, &texture), 1);
    EXPECT_TRUE(LastReportHas(SJIS("テクスチャステージは８までです 4")));
    EXPECT_EQ(driver_->SetColorOp(4, TEXTUREOP_ADD), 1);
    EXPECT_TRUE(LastReportHas(SJIS("指定したステージは存在しません 4")));
    EXPECT_EQ(driver_->SetAddressU(-1, TEXTUREADDRESS_CLAMP), 1);
    // A getter has no error code to give, so an invalid stage reads as disabled.
    EXPECT_EQ(driver_->GetColorOp(7), TEXTUREOP_DISABLE);
    // Compares the whole state at once, so a refused setter that still wrote a field would show
    // here whichever field it was.
    EXPECT_EQ(std::memcmp(&before, &driver_->GetRenderState(), sizeof(before)), 0);

    D3DXMATRIX m = D3DXMatrixIdentityValue();
    m(0, 0) = 3.0f;
    EXPECT_EQ(driver_->SetWorldMatrix(16, &m), 1);
    EXPECT_TRUE(LastReportHas(SJIS("設定値が大きすぎます 16")));
    EXPECT_EQ(driver_->MultiplyWorldMatrix(-1, &m), 1);
    // An invalid index reads as an identity matrix: 1 at (0, 0), not the 3 that the refused
    // setters were given.
    EXPECT_EQ(driver_->GetWorldMatrix(16)(0, 0), 1.0f);
    EXPECT_TRUE(LastReportHas(SJIS("指定した値は範囲を超えています 16")));
    EXPECT_EQ(driver_->SetStreamSource(8, nullptr), 1);
    const int reports = Reports();
    // 15 is the last valid index; it must store the matrix and add no report.
    driver_->SetWorldMatrix(15, &m);
    EXPECT_EQ(driver_->GetWorldMatrix(15)(0, 0), 3.0f);
    EXPECT_EQ(Reports(), reports);
}

// The new matrix is argument * current. With row vectors the scale acts first, so the translation
// stays 10; the opposite order would scale it to 20.
TEST_F(SoftwareDriverTest, MultiplyPutsTheArgumentFirst) {
    D3DXMATRIX scale, move;
    D3DXMatrixScaling(&scale, 2.0f, 2.0f, 2.0f);
    D3DXMatrixTranslation(&move, 10.0f, 0.0f, 0.0f);
    driver_->SetWorldMatrix(0, &move);
    driver_->MultiplyWorldMatrix(0, &scale);  // scale, then move
    EXPECT_EQ(driver_->GetWorldMatrix(0)(3, 0), 10.0f);
    driver_->SetViewMatrix(&move);
    driver_->MultiplyViewMatrix(&move);
    // Two equal moves add up, 10 + 10. This shows that the view matrix accumulates, though it
    // cannot tell the order of the factors.
    EXPECT_EQ(driver_->GetViewMatrix()(3, 0), 20.0f);
}

// Shader creation gives null, but the shader setters tried here answer 0, so a caller that ignores
// shaders can carry on.
TEST_F(SoftwareDriverTest, UnsupportedOperationsAnswerSuccess) {
    EXPECT_EQ(driver_->CreateVertexShader(), nullptr);
    EXPECT_TRUE(LastReportHas(SJIS("未実装")));
    EXPECT_EQ(driver_->CreatePixelShader(), nullptr);
    EXPECT_EQ(driver_->SetVertexShader(nullptr), 0);
    EXPECT_EQ(driver_->SetPixelShaderConstant(0, nullptr, 0), 0);
    EXPECT_TRUE(driver_->IsTextureOpSupported(TEXTUREOP_DOTPRODUCT3));
    ASSERT_NE(driver_->GetFontSet(), nullptr);
    EXPECT_GT(driver_->GetFontSet()->GetFontCount(), 0);
    EXPECT_EQ(driver_->GetScreenModeFormat(0), PF_X8R8G8B8);
    EXPECT_TRUE(driver_->EnumDisplayModes().empty());
    // The two modes of the fixture's fake display; EnumDisplayModes stays empty in spite of them.
    EXPECT_EQ(driver_->GetDisplayModeList().size(), 2u);
    // Starts non-empty to show that the report is appended: the x has to survive at the front.
    std::string caps = "x";
    EXPECT_EQ(driver_->GetCapsReport(caps), 0);
    EXPECT_EQ(caps,
              "xAdapter Caps------------------------------------------------------------"
              "----\r\nDazeZivozad 3DRenderer\r\n");
    driver_->SetZWriteEnable(true);
    EXPECT_TRUE(driver_->GetZWriteEnable());
    driver_->SetColorOp(1, TEXTUREOP_DOTPRODUCT3);
    EXPECT_EQ(driver_->GetColorOp(1), TEXTUREOP_DOTPRODUCT3);
}

// The driver here is built but never initialised. Its calls must cope with having no device:
// drawing, flipping and setting a texture answer 0, and the message box text is what tells the
// caller.
TEST(SoftwareDriverDevice, OperationsBeforeTheDeviceReportAndDrawNothing) {
    FakeDisplay display({});
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    CVideoCardDriverFS driver(1);
    EXPECT_EQ(driver.GetBackBuffer(), nullptr);
    const COLOR32 white(255, 255, 255, 255);
    EXPECT_EQ(driver.ClearTarget(&white, nullptr, 0), 0);
    EXPECT_NE(answer.LastText().find(SJIS("デバイスが作成されていません")), std::string::npos);
    EXPECT_EQ(driver.Flip(), 0);
    EXPECT_EQ(driver.SetTextuer(0, nullptr), 0);
    EXPECT_NE(answer.LastText().find(SJIS("デバイスがまだ作成されていません")), std::string::npos);
    VERTEX_XYZRHW_DIFFUSE v[3] = {{0, 0, 0, 1, 0}, {10, 0, 0, 1, 0}, {0, 10, 0, 1, 0}};
    // 20 is the vertex stride in bytes: four floats and a 32-bit colour.
    EXPECT_EQ(driver.DrawPrimitiveUP(v, PRIMITIVETYPE_TRIANGLELIST, 1, 20), 0);
    EXPECT_EQ(driver.DrawTextuer2D({0, 0}, nullptr, RECT{0, 0, 1, 1}, {0, 0}, &white, &white,
                                   &white, &white),
              0);
    EXPECT_NE(answer.LastText().find(SJIS("ドライバが作成されていません")), std::string::npos);
}

TEST(SoftwareDriverDevice, InitializeWithoutAWindowReports) {
    FakeDisplay display({});
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    CVideoCardDriverFS driver(0);
    // The answer is 0 even without a window, so the return value alone does not reveal the
    // failure; the report does.
    EXPECT_EQ(driver.Initialize(), 0);
    EXPECT_NE(answer.LastText().find(
                  SJIS("初期化するにはウィンドウハンドルを設定しておく必要があります")),
              std::string::npos);
}

// --- display modes -----------------------------------------------------------

struct DisplayTest : ::testing::Test {
    qeltest::MessageBoxAnswer answer{platform::IDNO};
};

// The third argument of ResetDevice is the screen mode: 0 asks for 16-bit full screen, 1 for
// 32-bit full screen and 2 for a window. The list has no 16-bit entry, so the request fails before
// any change is tried.
TEST_F(DisplayTest, NoSixteenBitModeRefusesAndKeepsTheWindow) {
    FakeDisplay display({{640, 480, 32, 60}});
    CVideoCardDriverFS driver(1);
    driver.Initialize();
    ASSERT_EQ(driver.ResetDevice(640, 480, 2, 60, 0, false, false), 0);
    std::shared_ptr<ISurfaceBuffer> back = driver.GetBackBuffer()->GetSurface(0);
    EXPECT_EQ(driver.ResetDevice(640, 480, 0, 60, 0, false, false), 1);
    EXPECT_EQ(driver.GetScreenMode(), 2);
    // The same surface object, not just an equal one: a refused reset must not rebuild anything.
    EXPECT_EQ(driver.GetBackBuffer()->GetSurface(0), back);
    EXPECT_TRUE(display.changes.empty());
}

// Both colour depths are listed at 640 x 480, so only the size can cause the refusal in either
// full-screen mode.
TEST_F(DisplayTest, AnExtendedScreenSizeMatchesNoMode) {
    FakeDisplay display({{640, 480, 32, 60}, {640, 480, 16, 60}});
    CVideoCardDriverFS driver(1);
    driver.Initialize();
    ASSERT_EQ(driver.ResetDevice(640, 480, 2, 60, 0, false, false), 0);
    for (int mode : {0, 1}) {
        EXPECT_EQ(driver.ResetDevice(32000, 24000, mode, 60, 0, false, false), 1);
        EXPECT_EQ(driver.GetScreenMode(), 2);
        EXPECT_EQ(driver.GetBackBuffer()->GetWidth(), 640);
    }
}

TEST_F(DisplayTest, FullScreenAndBackRestoresTheRegistryModeOnce) {
    // The 800 x 600 entry comes first on purpose: the driver has to search for the matching size,
    // not take the first 32-bit mode.
    FakeDisplay display({{800, 600, 32, 75}, {640, 480, 32, 60}});
    CVideoCardDriverFS driver(1);
    driver.Initialize();
    ASSERT_EQ(driver.ResetDevice(640, 480, 1, 60, 0, false, false), 0);
    EXPECT_EQ(driver.GetScreenMode(), 1);
    ASSERT_EQ(display.changes.size(), 1u);
    const FakeDisplay::Record& c = display.changes[0];
    EXPECT_FALSE(c.toRegistry);
    EXPECT_EQ(c.width, 640);
    EXPECT_EQ(c.bits, 32);
    EXPECT_EQ(c.refresh, 60);
    EXPECT_EQ(c.flags, platform::CDS_FULLSCREEN);
    // FakeDisplay::Enum fills in 0x1, so equality here proves that the driver writes the field
    // mask itself and does not pass on what it was given.
    EXPECT_EQ(c.fields, platform::DM_BITSPERPEL | platform::DM_PELSWIDTH | platform::DM_PELSHEIGHT |
                            platform::DM_DISPLAYFLAGS | platform::DM_DISPLAYFREQUENCY);
    // Leaving full screen is a change with no mode given, which the fake records as toRegistry.
    ASSERT_EQ(driver.ResetDevice(640, 480, 2, 60, 0, false, false), 0);
    ASSERT_EQ(display.changes.size(), 2u);
    EXPECT_TRUE(display.changes[1].toRegistry);
    EXPECT_EQ(driver.GetScreenMode(), 2);
    driver.Finalize();  // already back in the window: no second restore
    EXPECT_EQ(display.changes.size(), 2u);
}

// The rates are tried as desktop, then requested, then 0. Neither 75 nor 60 is in the list, and
// such rates are skipped without a call to Change, so the one recorded change is the entry with
// rate 0.
TEST_F(DisplayTest, TheThreeRefreshAttemptsInOrder) {
    // The desktop runs at 75, the request asks 60, the list offers only 0.
    FakeDisplay display({{640, 480, 16, 0}}, 75);
    display.refuse = false;
    CVideoCardDriverFS driver(1);
    driver.Initialize();
    ASSERT_EQ(driver.ResetDevice(640, 480, 0, 60, 0, false, false), 0);
    ASSERT_EQ(display.changes.size(), 1u);
    EXPECT_EQ(display.changes[0].refresh, 0);
    EXPECT_EQ(display.changes[0].bits, 16);
}

// All three rates are listed this time, so each leads to a call and the record shows the order: 75
// from the desktop, 60 from the request, 0 last. No reset succeeded before, so the driver ends up
// without a device.
TEST_F(DisplayTest, RefusedChangesTryEveryListedRateThenFail) {
    FakeDisplay display({{640, 480, 32, 75}, {640, 480, 32, 60}, {640, 480, 32, 0}}, 75);
    display.refuse = true;
    CVideoCardDriverFS driver(1);
    driver.Initialize();
    EXPECT_EQ(driver.ResetDevice(640, 480, 1, 60, 0, false, false), 1);
    ASSERT_EQ(display.changes.size(), 3u);
    EXPECT_EQ(display.changes[0].refresh, 75);
    EXPECT_EQ(display.changes[1].refresh, 60);
    EXPECT_EQ(display.changes[2].refresh, 0);
    EXPECT_FALSE(driver.IsDeviceCreated());
}

TEST_F(DisplayTest, DestroyingAFullScreenDriverRestoresTheDisplay) {
    FakeDisplay display({{640, 480, 32, 60}});
    {
        CVideoCardDriverFS driver(1);
        driver.Initialize();
        ASSERT_EQ(driver.ResetDevice(640, 480, 1, 60, 0, false, false), 0);
    }
    ASSERT_EQ(display.changes.size(), 2u);
    EXPECT_TRUE(display.changes[1].toRegistry);
}

// --- resources -------------------------------------------------------------

TEST(TextuerBufferFS, CreateTable) {
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    struct Row {
        int width, height;
        PIXELFORMAT format;
        int expected;
    };
    const Row rows[] = {{1024, 1024, PF_A8R8G8B8, 0}, {1025, 16, PF_A8R8G8B8, 2},
                        {16, 1025, PF_A8R8G8B8, 2},   {0, 16, PF_A8R8G8B8, 2},
                        {16, -3, PF_X8R8G8B8, 2},     {64, 64, PF_R5G6B5, 1},
                        {64, 64, PF_A4R4G4B4, 1},     {3, 5, PF_X8R8G8B8, 0}};
    for (const Row& row : rows) {
        CTextuerBufferFS texture;
        EXPECT_EQ(texture.Create(row.width, row.height, row.format, false, 0), row.expected)
            << row.width << " x " << row.height << " format " << row.format;
    }
    EXPECT_EQ(answer.Count(), 0);
}

TEST(TextuerBufferFS, LevelsAndReports) {
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    CTextuerBufferFS texture;
    // Before Create there is no level at all, so even level 0 gives null and a report.
    EXPECT_EQ(texture.GetSurface(0), nullptr);
    EXPECT_NE(answer.LastText().find(SJIS("まだ作成されていません")), std::string::npos);
    ASSERT_EQ(texture.Create(3, 5, PF_A8R8G8B8, true, 0), 0);
    EXPECT_EQ(texture.GetWidth(), 3u);
    EXPECT_EQ(texture.GetHeight(), 5u);
    std::shared_ptr<ISurfaceBuffer> level = texture.GetSurface(0);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetWidth(), 3);
    const int before = answer.Count();
    EXPECT_EQ(texture.GetSurface(1), nullptr);
    // Asking for a level that does not exist reports exactly once and leaves the texture usable.
    EXPECT_EQ(answer.Count(), before + 1);
    EXPECT_NE(answer.LastText().find(SJIS("指定したレベルは作成されていません 1")),
              std::string::npos);
    // A failed create keeps the old level.
    EXPECT_EQ(texture.Create(2000, 5, PF_A8R8G8B8, false, 1), 2);
    EXPECT_EQ(texture.GetSurface(0), level);
}

TEST(BufferFS, CreateLockAndRefuse) {
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    CVertexBufferFS vertices;
    // A marker that is not null, so the check below proves that a failed Lock clears the caller's
    // pointer.
    void* data = reinterpret_cast<void*>(1);
    EXPECT_EQ(vertices.Lock(&data), 1);
    EXPECT_EQ(data, nullptr);
    ASSERT_EQ(vertices.Create(20, 3, FVF_XYZRHW_DIFFUSE), 0);
    ASSERT_EQ(vertices.Lock(&data), 0);
    // 3 vertices of 20 bytes make 60 bytes, so 59 is the last valid index; it reads 0 because new
    // storage is zero-filled.
    EXPECT_EQ(static_cast<std::uint8_t*>(data)[59], 0);
    EXPECT_EQ(vertices.GetCount(), 3);
    EXPECT_EQ(vertices.Create(0, 3, FVF_XYZRHW_DIFFUSE), 1);
    // 2^20 * 2^20 is 2^40 bytes. A 32-bit product would wrap to 0 and look harmless, so the size
    // has to be checked without wrapping.
    EXPECT_EQ(vertices.Create(1 << 20, 1 << 20, FVF_XYZRHW_DIFFUSE), 1);

    CIndexBufferFS indices;
    EXPECT_EQ(indices.Create(3, 10), 1);  // 32-bit reads would overrun
    EXPECT_EQ(indices.Create(2, 10), 0);
    EXPECT_EQ(indices.GetIndexSize(), 2);
    indices.Release();
    const int before = answer.Count();
    // Called for its side effect: asking a released buffer for its count adds one report.
    indices.GetCount();
    EXPECT_EQ(answer.Count(), before + 1);
}

// The last argument of Create is the number of surfaces, so with 1 only index 0 exists. Indices on
// either side give null, not an access outside the list.
TEST(BackBufferFS, SurfacesOutsideTheListAreEmpty) {
    CBackBufferFS back;
    EXPECT_EQ(back.Create(8, 4, PF_X8R8G8B8, 1), 0);
    EXPECT_NE(back.GetSurface(0), nullptr);
    EXPECT_EQ(back.GetSurface(1), nullptr);
    EXPECT_EQ(back.GetSurface(-1), nullptr);
    EXPECT_EQ(back.GetSurface(0)->GetWidth(), 8);
}

}  // namespace
