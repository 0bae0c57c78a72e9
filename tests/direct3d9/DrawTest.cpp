// Pixels drawn by the device and read back from its lockable back buffer.

#include <cmath>
#include <cstdlib>

#include "D3D9Fixture.h"
#include "platform/window/WindowSystem.h"

namespace d3dtest {
namespace {

// For a 0x00RRGGBB value, shift 0 gives blue, 8 green and 16 red: 0xFF8000 at shift 8 is 0x80.
int Channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    // Each channel is judged alone, and a difference equal to the tolerance still passes. The top
    // byte is not compared.
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    return ::testing::AssertionSuccess();
}

TEST_F(DeviceTest, ClearStaysInsideTheViewport) {
    Clear(0xFF0000FF);
    // Covers columns 8 to 23 and rows 4 to 13. The blue clear comes before it, while the viewport
    // is still the whole target.
    D3DVIEWPORT9 vp{8, 4, 16, 10, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&vp), D3D_OK);
    // A rectangle reaching out of the viewport is cut by it.
    D3DRECT rect{0, 0, 12, 12};
    ASSERT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    auto p = ReadBack();
    EXPECT_EQ(Pixel(p, 8, 4), 0xFF0000u);
    EXPECT_EQ(Pixel(p, 11, 11), 0xFF0000u);
    EXPECT_EQ(Pixel(p, 7, 4), 0x0000FFu);
    EXPECT_EQ(Pixel(p, 8, 3), 0x0000FFu);
    EXPECT_EQ(Pixel(p, 12, 8), 0x0000FFu);
    // No rectangles: the whole viewport, and nothing beyond it.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    p = ReadBack();
    // (23, 13) is the viewport's last pixel; one step right or down must still show the blue of
    // the first clear.
    EXPECT_EQ(Pixel(p, 23, 13), 0x00FF00u);
    EXPECT_EQ(Pixel(p, 24, 13), 0x0000FFu);
    EXPECT_EQ(Pixel(p, 23, 14), 0x0000FFu);
}

TEST_F(DeviceTest, LockedBackBufferRowsRunTopDown) {
    Clear(0xFF0000FF);
    // An off-centre band shows the row order: red must fill rows 0 to 9, whereas an upside-down
    // read would show it in rows 38 to 47.
    D3DRECT top{0, 0, kWidth, 10};
    ASSERT_EQ(device_->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    auto p = ReadBack();
    EXPECT_EQ(Pixel(p, 0, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(p, 0, 9), 0xFF0000u);
    EXPECT_EQ(Pixel(p, 0, 10), 0x0000FFu);
    EXPECT_EQ(Pixel(p, 0, kHeight - 1), 0x0000FFu);
}

TEST_F(DeviceTest, WritesToTheLockedBackBufferAreKept) {
    Clear(0xFF000000);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DLOCKED_RECT r;
    ASSERT_EQ(back->LockRect(&r, nullptr, 0), D3D_OK);
    // An exact pitch of 256 bytes is what allows the next line to index the pixels as one flat
    // array.
    EXPECT_EQ(r.Pitch, static_cast<int>(kWidth * 4));
    // Element 64 * 2 + 3 = 131 is column 3 of row 2. The alpha byte is dropped again by ReadBack.
    static_cast<std::uint32_t*>(r.pBits)[kWidth * 2 + 3] = 0xFF123456;
    ASSERT_EQ(back->UnlockRect(), D3D_OK);
    // Unlocked and released before ReadBack fetches and locks the same buffer anew, so the value
    // read has gone through a full unlock and lock.
    back->Release();
    EXPECT_EQ(Pixel(ReadBack(), 3, 2), 0x123456u);
}

TEST_F(DeviceTest, PresentKeepsTheBackBuffer) {
    Clear(0xFF336699);
    ASSERT_EQ(device_->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
    // Holds because Windowed asks for D3DSWAPEFFECT_COPY; with a discarding swap effect the
    // contents after Present would be undefined.
    EXPECT_EQ(Pixel(ReadBack(), 10, 10), 0x336699u);
}

TEST_F(DeviceTest, Mode0BackBufferIsR5G6B5) {
    // Replaces the device from SetUp; the rest of the test runs on the 16-bit one.
    ASSERT_EQ(CreateDevice(Windowed(kWidth, kHeight, D3DFMT_R5G6B5)), D3D_OK);
    Clear(0xFFFF0000);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DSURFACE_DESC d;
    back->GetDesc(&d);
    EXPECT_EQ(d.Format, D3DFMT_R5G6B5);
    D3DLOCKED_RECT r;
    ASSERT_EQ(back->LockRect(&r, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(r.Pitch, static_cast<int>(kWidth * 2));
    // Full red fills the top five bits: 31 << 11 = 0xF800. The raw words are read here, and not
    // through ReadBack, so that pitch and packing are checked as a caller sees them.
    EXPECT_EQ(static_cast<const std::uint16_t*>(r.pBits)[5], 0xF800);
    back->UnlockRect();
    back->Release();
}

TEST_F(DeviceTest, TexelsMapOneToOneUnderLinearFiltering) {
    std::uint32_t texels[16 * 16];
    // Gives 256 different colours, so a picture shifted by even one texel is noticed. Texel 1, for
    // example, is 0x010305 * 7 = 0x071523. The largest product, at i = 255, still fits an int.
    for (int i = 0; i < 256; ++i)
        texels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010305 * 7 % 0xFFFFFF);
    IDirect3DTexture9* t = MakeTexture(16, 16, D3DFMT_A8R8G8B8, texels);
    ASSERT_NE(t, nullptr);
    Clear(0xFF000000);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetTexture(0, t);
    // Linear filtering makes this strict: sampling away from a texel's centre would mix in its
    // neighbours. Pixel 8 gets u = (8 - 7.5) / 16, exactly the centre of texel 0.
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    // The diffuse colour is white because stage 0 multiplies it with the texture by default; any
    // other colour would tint the texels.
    ASSERT_EQ(DrawRect(8, 4, 16, 16, 0xFFFFFFFF), D3D_OK);
    auto p = ReadBack();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(Pixel(p, 8 + x, 4 + y), texels[y * 16 + x] & 0xFFFFFF) << x << "," << y;
    // The pixels just left, right and below the 16 x 16 square stay black, so it has neither grown
    // nor moved.
    EXPECT_EQ(Pixel(p, 7, 4), 0u);
    EXPECT_EQ(Pixel(p, 24, 4), 0u);
    EXPECT_EQ(Pixel(p, 8, 20), 0u);
    // The texture is taken off the stage before the test gives up its reference.
    device_->SetTexture(0, nullptr);
    t->Release();
}

// Stage 0 still multiplies texture by diffuse here. The missing texture has to count as 1, since a
// 0 would turn the rectangle black.
TEST_F(DeviceTest, AStageWithoutTextureReadsWhite) {
    Clear(0xFF000000);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    ASSERT_EQ(DrawRect(0, 0, 8, 8, 0xFF3366CC), D3D_OK);
    EXPECT_EQ(Pixel(ReadBack(), 4, 4), 0x3366CCu);
}

struct StageCase {
    const char* name;
    DWORD op;
    DWORD arg1, arg2;
    // Works on one channel scaled to 0..1, with t from the texture and d from the diffuse colour.
    // It may leave that range; the test clamps the result.
    float (*expected)(float t, float d);
};

// Adds the parameter interface alone. TestWithParam would bring in a second ::testing::Test base
// beside the one from DeviceTest.
class StageOps : public DeviceTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageOps, CombineTextureAndDiffuse) {
    const StageCase& c = GetParam();
    const std::uint32_t texel = 0xFF804020, diffuse = 0xFF204060;
    // The temporary vector lives until the end of this statement, so its data stays valid while
    // MakeTexture copies it.
    IDirect3DTexture9* t =
        MakeTexture(16, 16, D3DFMT_A8R8G8B8, std::vector<std::uint32_t>(256, texel).data());
    ASSERT_NE(t, nullptr);
    Clear(0xFF000000);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetTexture(0, t);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2);
    ASSERT_EQ(DrawRect(0, 0, 16, 16, diffuse), D3D_OK);
    std::uint32_t expected = 0;
    for (int shift : {0, 8, 16}) {
        // For modulate, red is 0x80 * 0x20 / 255, about 16, so 0x10 is expected there.
        float v = c.expected(Channel(texel, shift) / 255.0f, Channel(diffuse, shift) / 255.0f);
        // The device saturates, so the formula must too: subtract gives 0x20 - 0x60 in blue, which
        // ends as 0.
        v = std::clamp(v, 0.0f, 1.0f);
        expected |= static_cast<std::uint32_t>(std::lround(v * 255.0f)) << shift;
    }
    // Two steps of slack per channel leave room for rounding in the blend arithmetic.
    EXPECT_TRUE(Near(Pixel(ReadBack(), 5, 5), expected, 2)) << c.name;
    device_->SetTexture(0, nullptr);
    t->Release();
}

// At stage 0 D3DTA_CURRENT means the diffuse colour, so the rows with CURRENT and those with
// DIFFUSE both use d in their formulas.
INSTANTIATE_TEST_SUITE_P(
    Ops, StageOps,
    ::testing::Values(StageCase{"modulate", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT,
                                [](float t, float d) { return t * d; }},
                      StageCase{"modulate2x", D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_DIFFUSE,
                                [](float t, float d) { return 2 * t * d; }},
                      StageCase{"add", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT,
                                [](float t, float d) { return t + d; }},
                      StageCase{"selectarg1", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT,
                                [](float t, float) { return t; }},
                      StageCase{"selectarg2", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE,
                                [](float, float d) { return d; }},
                      StageCase{"subtract", D3DTOP_SUBTRACT, D3DTA_TEXTURE, D3DTA_CURRENT,
                                [](float t, float d) { return t - d; }},
                      StageCase{"addsmooth", D3DTOP_ADDSMOOTH, D3DTA_TEXTURE, D3DTA_CURRENT,
                                [](float t, float d) { return t + d - t * d; }},
                      StageCase{"addsigned", D3DTOP_ADDSIGNED, D3DTA_TEXTURE, D3DTA_CURRENT,
                                [](float t, float d) { return t + d - 0.5f; }}));

TEST_F(DeviceTest, DisablingAStageTurnsOffEveryLaterOne) {
    IDirect3DTexture9* t =
        MakeTexture(16, 16, D3DFMT_A8R8G8B8, std::vector<std::uint32_t>(256, 0xFF000000).data());
    Clear(0xFF000000);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    // The black texture sits on stage 1 only. If the disabled stage 0 did not end the chain, the
    // rectangle would turn black; instead the diffuse colour comes through untouched.
    device_->SetTexture(1, t);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);  // would give black
    ASSERT_EQ(DrawRect(0, 0, 8, 8, 0xFF30A050), D3D_OK);
    EXPECT_EQ(Pixel(ReadBack(), 3, 3), 0x30A050u);
    device_->SetTexture(1, nullptr);
    t->Release();
}

struct BlendCase {
    const char* name;
    // The factors for source and target, and the operation that joins the two products.
    DWORD src, dest, op;
    std::uint32_t expected;  // source 0x80 alpha, (0xFF, 0x40, 0x00) over (0x80, 0x80, 0x80)
};

class BlendKinds : public DeviceTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendKinds, MixWithTheTarget) {
    const BlendCase& c = GetParam();
    // Blending reads what is already there, so the grey is part of each expected value.
    Clear(0xFF808080);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device_->SetRenderState(D3DRS_SRCBLEND, c.src);
    device_->SetRenderState(D3DRS_DESTBLEND, c.dest);
    device_->SetRenderState(D3DRS_BLENDOP, c.op);
    // Takes the source alpha from the vertex colour, which makes it 0x80, about one half, whatever
    // the stage's texture alpha would be.
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    ASSERT_EQ(DrawRect(0, 0, 8, 8, 0x80FF4000), D3D_OK);
    EXPECT_TRUE(Near(Pixel(ReadBack(), 2, 2), c.expected, 2)) << c.name;
}

// For alpha, red is about 0xFF / 2 + 0x80 / 2 = 0xBF. For add, red reaches 256 and saturates at
// 0xFF, while green is 0x20 + 0x80 = 0xA0. Multiply scales the target by the source colour: green
// 0x80 * 0x40 / 255 = 0x20. Reverse subtract takes the source from the target: green 0x80 - 0x20 =
// 0x60.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BlendKinds,
    ::testing::Values(
        BlendCase{"alpha", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, 0xBF6040},
        BlendCase{"add", D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD, 0xFFA080},
        BlendCase{"multiply", D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, D3DBLENDOP_ADD, 0x802000},
        BlendCase{"reverse subtract", D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT,
                  0x006080},
        BlendCase{"opaque", D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLENDOP_ADD, 0xFF4000}));

TEST_F(DeviceTest, X8R8G8B8TexturesReadOpaque) {
    // The unused top byte is 0 on purpose. Read as alpha it would make the texture invisible under
    // the blend below and leave the blue background; solid red shows that it counts as 1.
    IDirect3DTexture9* t =
        MakeTexture(16, 16, D3DFMT_X8R8G8B8, std::vector<std::uint32_t>(256, 0x00FF0000).data());
    ASSERT_NE(t, nullptr);
    Clear(0xFF0000FF);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetTexture(0, t);
    ASSERT_EQ(DrawRect(0, 0, 16, 16, 0xFFFFFFFF), D3D_OK);
    EXPECT_EQ(Pixel(ReadBack(), 4, 4), 0xFF0000u);
    device_->SetTexture(0, nullptr);
    t->Release();
}

TEST_F(DeviceTest, SixteenBitTexturesKeepDirect3DsChannelOrder) {
    // Each texel fills one colour channel: 0xF800 the top five bits, 0x03E0 bits 5 to 9, 0x801F
    // the alpha bit and the low five. With red and blue swapped, the first row would come out as
    // 0x0000FF.
    struct Case {
        D3DFORMAT format;
        std::uint16_t texel;
        std::uint32_t expected;
    } cases[] = {{D3DFMT_R5G6B5, 0xF800, 0xFF0000},
                 {D3DFMT_X1R5G5B5, 0x03E0, 0x00FF00},
                 {D3DFMT_A1R5G5B5, 0x801F, 0x0000FF},
                 {D3DFMT_A4R4G4B4, 0xFF00, 0xFF0000}};
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    for (const Case& c : cases) {
        IDirect3DTexture9* t =
            MakeTexture(16, 16, c.format, std::vector<std::uint16_t>(256, c.texel).data(), 2);
        ASSERT_NE(t, nullptr);
        Clear(0xFF000000);
        device_->SetTexture(0, t);
        ASSERT_EQ(DrawRect(0, 0, 16, 16, 0xFFFFFFFF), D3D_OK);
        // The tolerance of 8 is about one step of a five-bit channel, 255 / 31.
        EXPECT_TRUE(Near(Pixel(ReadBack(), 4, 4), c.expected, 8)) << c.format;
        device_->SetTexture(0, nullptr);
        t->Release();
    }
}

TEST_F(DeviceTest, Dxt1BlocksDecode) {
    // One block: both end colours pure red (R5G6B5 0xF800), every index 0.
    std::uint8_t blocks[4 * 4 * 8];
    // A 16 x 16 texture is 4 x 4 blocks, since a DXT1 block covers 4 x 4 texels in 8 bytes.
    for (int b = 0; b < 16; ++b) {
        // The colours are stored low byte first, so 00 F8 reads as 0xF800. The last four bytes
        // hold two-bit indices, and index 0 picks the first colour.
        std::uint8_t block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
        std::memcpy(blocks + b * 8, block, 8);
    }
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(device_->CreateTexture(16, 16, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &t, nullptr),
              D3D_OK);
    IDirect3DSurface9* s = nullptr;
    t->GetSurfaceLevel(0, &s);
    D3DLOCKED_RECT r;
    ASSERT_EQ(s->LockRect(&r, nullptr, 0), D3D_OK);
    EXPECT_EQ(r.Pitch, 32);  // four blocks of eight bytes per row of blocks
    // Four copies and not sixteen: a locked compressed level has one row per row of blocks.
    // MakeTexture copies a row per texel row, so it cannot fill this format.
    for (int row = 0; row < 4; ++row)
        std::memcpy(static_cast<std::uint8_t*>(r.pBits) + row * r.Pitch, blocks + row * 32, 32);
    s->UnlockRect();
    s->Release();
    Clear(0xFF000000);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetTexture(0, t);
    ASSERT_EQ(DrawRect(0, 0, 16, 16, 0xFFFFFFFF), D3D_OK);
    EXPECT_EQ(Pixel(ReadBack(), 7, 7), 0xFF0000u);
    device_->SetTexture(0, nullptr);
    t->Release();
}

// Transformed geometry: clip space straight through identity matrices.
struct ColorVertex {
    // Twelve bytes of position, then four of colour, matching D3DFVF_XYZ | D3DFVF_DIFFUSE.
    float x, y, z;
    std::uint32_t color;
};

TEST_F(DeviceTest, TransformedGeometryUsesDirect3DsPixelCentresAndRowOrder) {
    Clear(0xFF000000);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    // Culling is off so that this test depends on coverage alone; winding has its own test.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // The left half of the top half: clip y = +1 is the top row.
    ColorVertex v[4] = {{-1, 1, 0.5f, 0xFFFF0000},
                        {0, 1, 0.5f, 0xFFFF0000},
                        {-1, 0, 0.5f, 0xFFFF0000},
                        {0, 0, 0.5f, 0xFFFF0000}};
    device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ColorVertex)), D3D_OK);
    auto p = ReadBack();
    // Clip x from -1 to 0 maps to 0 to 32 and clip y from 1 to 0 to rows 0 to 24. Pixel centres
    // are whole numbers here, so edges run right through them: the left and top ones are drawn,
    // column 32 and row 24 are not. A half-pixel or flipped mapping fails one of these.
    EXPECT_EQ(Pixel(p, 0, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(p, 31, 23), 0xFF0000u);
    EXPECT_EQ(Pixel(p, 32, 23), 0u);
    EXPECT_EQ(Pixel(p, 31, 24), 0u);
}

TEST_F(DeviceTest, CullingFollowsDirect3DsWinding) {
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    // The strip's first triangle runs clockwise on screen.
    Clear(0xFF000000);
    ASSERT_EQ(DrawRect(0, 0, 8, 8, 0xFFFFFFFF), D3D_OK);  // default: counter-clockwise culled
    EXPECT_EQ(Pixel(ReadBack(), 1, 1), 0xFFFFFFu);
    // The same rectangle is drawn with the opposite setting and must now vanish.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    // Without this clear the white from the first draw would remain and hide that nothing was
    // drawn.
    Clear(0xFF000000);
    ASSERT_EQ(DrawRect(0, 0, 8, 8, 0xFFFFFFFF), D3D_OK);
    EXPECT_EQ(Pixel(ReadBack(), 1, 1), 0u);
}

TEST_F(DeviceTest, DepthTestKeepsTheNearerDraw) {
    Clear(0xFF000000);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    // No depth state is set: with an automatic depth buffer Direct3D starts with the depth test
    // on, and smaller z is nearer.
    TexVertex near[4] = {{-0.5f, -0.5f, 0.2f, 1, 0xFFFF0000, 0, 0},
                         {15.5f, -0.5f, 0.2f, 1, 0xFFFF0000, 0, 0},
                         {-0.5f, 15.5f, 0.2f, 1, 0xFFFF0000, 0, 0},
                         {15.5f, 15.5f, 0.2f, 1, 0xFFFF0000, 0, 0}};
    TexVertex far[4];
    // Copying the corners makes both squares cover the same pixels, so depth alone decides between
    // them.
    std::memcpy(far, near, sizeof near);
    for (auto& v : far) v.z = 0.8f, v.color = 0xFF00FF00;
    device_->SetFVF(kTexFvf);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, near, sizeof(TexVertex)), D3D_OK);
    // The far square comes second. Drawn in order without a depth test, its green would replace
    // the red.
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, far, sizeof(TexVertex)), D3D_OK);
    EXPECT_EQ(Pixel(ReadBack(), 4, 4), 0xFF0000u);
}

struct LitVertex {
    // The vertex format fixes this order: position, normal, colour, 12 + 12 + 4 = 28 bytes.
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t color;
};

// This test leaves D3DRS_LIGHTING at its default, which is on; the unlit tests switch it off
// because their vertices carry no normals.
TEST_F(DeviceTest, DirectionalLightTakesTheVertexColourAsDiffuse) {
    LitVertex v[4] = {{-1, 1, 0.5f, 0, 0, -1, 0xFFFF8000},
                      {1, 1, 0.5f, 0, 0, -1, 0xFFFF8000},
                      {-1, -1, 0.5f, 0, 0, -1, 0xFFFF8000},
                      {1, -1, 0.5f, 0, 0, -1, 0xFFFF8000}};
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    // The light travels along +z and the normals point along -z, straight at it, so the cosine is
    // 1 and the full vertex colour comes back.
    light.Direction = {0, 0, 1};
    ASSERT_EQ(device_->SetLight(0, &light), D3D_OK);
    device_->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE);

    // A blue background tells a surface drawn black from one that was not drawn at all.
    Clear(0xFF0000FF);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(LitVertex)), D3D_OK);
    EXPECT_EQ(Pixel(ReadBack(), 10, 10), 0u);  // no light enabled, no ambient: black
    // SetLight only describes a light; it adds nothing until it is enabled, as the black result
    // above shows.
    ASSERT_EQ(device_->LightEnable(0, 1), D3D_OK);
    Clear(0xFF0000FF);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(LitVertex)), D3D_OK);
    EXPECT_TRUE(Near(Pixel(ReadBack(), 10, 10), 0xFF8000, 2));
}

// Layout XYZB1 with bone indices: the vertex picks its world matrix.
struct BlendVertex {
    float x, y, z;
    // Takes the place of the single blend float of XYZB1: D3DFVF_LASTBETA_UBYTE4 has those four
    // bytes read as matrix indices. The vertex is 12 + 4 + 12 + 4 = 32 bytes.
    std::uint8_t bones[4];
    float nx, ny, nz;
    std::uint32_t color;
};

TEST_F(DeviceTest, IndexedVertexBlendingPicksTheBonesMatrix) {
    Clear(0xFF000000);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Zero weights means one matrix at full strength, and with indexed blending on the first bone
    // byte chooses which.
    device_->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_0WEIGHTS);
    device_->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 1);
    D3DMATRIX shift{};
    // D3DMATRIX starts all zero, so the diagonal has to be set to get an identity.
    for (int i = 0; i < 4; ++i) shift.m[i][i] = 1;
    // Direct3D multiplies row vectors, so translation sits in the fourth row. Clip space is 2
    // wide, so 1 is 32 of the 64 pixels.
    shift.m[3][0] = 1.0f;  // one half of the screen to the right
    ASSERT_EQ(device_->SetTransform(D3DTS_WORLDMATRIX(1), &shift), D3D_OK);
    BlendVertex v[4] = {{-1, 1, 0.5f, {1, 0, 0, 0}, 0, 0, -1, 0xFF00FF00},
                        {0, 1, 0.5f, {1, 0, 0, 0}, 0, 0, -1, 0xFF00FF00},
                        {-1, -1, 0.5f, {1, 0, 0, 0}, 0, 0, -1, 0xFF00FF00},
                        {0, -1, 0.5f, {1, 0, 0, 0}, 0, 0, -1, 0xFF00FF00}};
    device_->SetFVF(D3DFVF_XYZB1 | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_LASTBETA_UBYTE4);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(BlendVertex)), D3D_OK);
    auto p = ReadBack();
    // The vertices span the left half, clip x -1 to 0. Matrix 0 would leave them there and colour
    // column 10; matrix 1 moves them to columns 32 to 63, where column 40 is.
    EXPECT_EQ(Pixel(p, 10, 10), 0u);
    EXPECT_EQ(Pixel(p, 40, 10), 0x00FF00u);
}

TEST_F(DeviceTest, IndexedDrawsFromBuffersAndRefusesIndicesOutsideTheRange) {
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(4 * sizeof(TexVertex), 0, kTexFvf, D3DPOOL_DEFAULT, &vb,
                                          nullptr),
              D3D_OK);
    IDirect3DIndexBuffer9* ib = nullptr;
    // 32 bytes hold sixteen 16-bit indices; nine are written below.
    ASSERT_EQ(device_->CreateIndexBuffer(32, D3DUSAGE_DYNAMIC, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &ib,
                                         nullptr),
              D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    TexVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFF00, 0, 0},
                         {9.5f, -0.5f, 0, 1, 0xFFFFFF00, 0, 0},
                         {-0.5f, 9.5f, 0, 1, 0xFFFFFF00, 0, 0},
                         {9.5f, 9.5f, 0, 1, 0xFFFFFF00, 0, 0}};
    std::memcpy(data, quad, sizeof quad);
    vb->Unlock();
    ASSERT_EQ(ib->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    // The first six form the quad. The last three are a separate triangle, reached from start
    // index 6, whose 9 has no vertex.
    const std::uint16_t indices[] = {0, 1, 2, 2, 1, 3, 0, 1, 9};
    std::memcpy(data, indices, sizeof indices);
    ib->Unlock();

    Clear(0xFF000000);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetFVF(kTexFvf);
    device_->SetStreamSource(0, vb, 0, sizeof(TexVertex));
    device_->SetIndices(ib);
    // Indices 0 to 3 are declared as the range in use, and two triangles read the first six
    // entries.
    ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    // (9, 9) is the quad's last pixel, in the second triangle, so both triangles must have been
    // drawn.
    EXPECT_EQ(Pixel(ReadBack(), 9, 9), 0xFFFF00u);
    // Index 9 lies outside the four vertices, and so past the buffer.
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 6, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 2, 1),
              D3DERR_INVALIDCALL);  // vertices 2 to 4
    // A draw of zero primitives is an error here and not a quiet success.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0), D3DERR_INVALIDCALL);
    // Both buffers are unbound before the test drops its references.
    device_->SetStreamSource(0, nullptr, 0, 0);
    device_->SetIndices(nullptr);
    vb->Release();
    ib->Release();
}

TEST_F(DeviceTest, IndexedDrawsFromMemoryRebaseOnTheLowestIndex) {
    // Vertices 2 to 5 of the array form the quad; indices name them as 2 to 5.
    TexVertex v[6] = {};
    const float corners[4][2] = {{-0.5f, -0.5f}, {11.5f, -0.5f}, {-0.5f, 7.5f}, {11.5f, 7.5f}};
    // Elements 0 and 1 stay zero, so a draw that started at the wrong vertex would pull corners to
    // the origin.
    for (int i = 0; i < 4; ++i) v[i + 2] = {corners[i][0], corners[i][1], 0, 1, 0xFF00FFFF, 0, 0};
    const std::uint32_t indices[6] = {2, 3, 4, 4, 3, 5};
    Clear(0xFF000000);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetFVF(kTexFvf);
    // The 2 and 4 state the lowest index and the number of vertices, so 2 to 5 is the range
    // allowed. The pointer is still the start of the array, not element 2.
    ASSERT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 2, 4, 2, indices, D3DFMT_INDEX32,
                                              v, sizeof(TexVertex)),
              D3D_OK);
    auto p = ReadBack();
    // The edges at 11.5 and 7.5 make (11, 7) the last pixel covered; column 12 must stay black.
    EXPECT_EQ(Pixel(p, 11, 7), 0x00FFFFu);
    EXPECT_EQ(Pixel(p, 12, 7), 0u);
    // An index below the lowest one given is refused.
    const std::uint16_t low[3] = {1, 2, 3};
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 2, 4, 1, low, D3DFMT_INDEX16, v,
                                              sizeof(TexVertex)),
              D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, DrawsFromMemoryRefuseAStrideShorterThanTheLayout) {
    // Zeroed vertices will do, since each of the three calls has to fail. Each breaks one argument
    // and keeps the others valid.
    TexVertex v[4] = {};
    device_->SetFVF(kTexFvf);
    // kTexFvf describes 28 bytes, so with a stride of 20 each vertex would run into the next.
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, 20), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, nullptr, sizeof(TexVertex)),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(9), 2, v, sizeof(TexVertex)),
              D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace d3dtest

namespace d3dtest {
namespace {

// The fixture's 64 x 48 back buffer fills the 320 x 240 window five times
// over; the mouse is then told in back-buffer pixels.
TEST_F(DeviceTest, PresentTellsTheMouseInBackBufferPixels) {
    // Presented first, because the mapping below concerns the area that was last shown.
    ASSERT_EQ(device_->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
    // The window's centre: 160 * 64 / 320 = 32 and 120 * 48 / 240 = 24. Both values are changed in
    // place.
    int x = 160, y = 120;
    platform::detail::ToPresentedArea(hwnd_, &x, &y);
    EXPECT_EQ(x, 32);
    EXPECT_EQ(y, 24);
    // A back buffer of the window's size maps one to one.
    D3DPRESENT_PARAMETERS pp = Windowed(320, 240);
    // Reset is called directly, without the fixture's CreateDevice, so the window has to be named
    // here.
    pp.hDeviceWindow = hwnd_;
    ASSERT_EQ(device_->Reset(&pp), D3D_OK);
    // Presented again after the Reset, so that the mapping is asked about a picture of the new
    // size.
    ASSERT_EQ(device_->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
    // The first mapping overwrote both values, so the window position is set again.
    x = 160, y = 120;
    platform::detail::ToPresentedArea(hwnd_, &x, &y);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 120);
}

}  // namespace
}  // namespace d3dtest
