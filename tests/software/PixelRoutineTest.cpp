/*
 * Runs single pixels through the pixel programs and compares the written bytes with values worked
 * out by hand, covering texture addressing, depth, stage operations, blending and the final
 * rounding. The bool parameter of the fixture picks the portable program or the generated code,
 * and both must meet the same expectations. A test completes an FSRENDERSTATE, builds a Pixel from
 * it, locks textures into the context, sets coordinates, colour or depth and calls Run(). The
 * target and stored depth live in the Pixel, so a second Run() on it continues from what the first
 * one wrote.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>

#include "PixelFixtures.h"

using namespace QelSDK;
using namespace QelSDK::fsvalue;
using softtest::DefaultState;
using softtest::GeneratedRoutine;
using softtest::Pixel;
using softtest::Texels;

namespace {

// Every example runs through the portable program and, where the machine
// has one, the generated code.
class PixelRoutine : public ::testing::TestWithParam<bool> {
protected:
    // Only the generated half is skipped on a machine without the generator; the portable half
    // still runs. A skip here also keeps the test body from running.
    void SetUp() override {
        if (GetParam() && !CPixelCodeGeneratorFS::IsAvailable()) {
            GTEST_SKIP() << "no code generator on this machine";
        }
    }
    void Run(Pixel& p) {
        // The span is prepared on each call, so coordinates, depth or colour changed between two
        // runs of one Pixel take effect.
        PrepareSpanFS(p.ctx);
        if (!GetParam()) {
            softtest::RunPortable(p);
            return;
        }
        GeneratedRoutine routine(p.ctx.state);
        // A failed assertion returns from Run() alone; the calling test goes on and compares a
        // target that was not drawn.
        ASSERT_TRUE(routine.Ok());
        routine.Run(&p.ctx);
    }
};

// Packs blue into the lowest byte and alpha into the highest: Bgra(255, 0, 0, 128) is 0x800000FF.
// Nothing is masked, so each argument must be within 0 to 255 or it spills into the next channel.
std::uint32_t Bgra(int b, int g, int r, int a) {
    return static_cast<std::uint32_t>(b | g << 8 | r << 16 | a << 24);
}

TEST_P(PixelRoutine, ModulatedTexelBlendsOverBlackWithItsOwnAlpha) {
    FSRENDERSTATE s = DefaultState(1);
    s.stage[0].alphaOp = kOpModulate;
    s.stage[0].alphaArg1 = kArgTexture;
    s.stage[0].alphaArg2 = kArgDiffuse;
    s.stage[0].colorArg1 = kArgTexture;
    s.stage[0].colorArg2 = kArgDiffuse;
    s.stage[0].addressU = s.stage[0].addressV = kAddressClamp;
    s.alphaBlend = 1;
    s.srcBlend = kBlendSrcAlpha;
    s.destBlend = kBlendInvSrcAlpha;
    Texels tex(4, 4, Bgra(255, 0, 0, 128));
    Pixel p(s);
    tex.Lock(p.ctx.texture[0]);
    p.SetUV(0.5f, 0.5f);
    Run(p);
    // The source alpha is 128 / 255 = 0.502. Blue 1.0 times that is written as 128, and alpha is
    // weighted by itself: 0.502 x 0.502 x 255 = 64.25, written as 64.
    EXPECT_EQ(p.target, Bgra(128, 0, 0, 64));
}

struct AddressCase {
    const char* what;
    std::uint32_t mode;
    int column;    // the texel index u gives before addressing
    int expected;  // the column sampled
};

TEST_P(PixelRoutine, AddressModesTable) {
    // Wrapping adds or removes whole widths: -65 + 128 = 63. Mirroring repeats every 128 columns
    // and runs backwards in the second half, so 64 gives 127 - 64 = 63 and -2, the same as 126,
    // gives 1. Mirror once reflects about 0 and then clamps: -3 gives 2, while -200 gives 199 and
    // so 63.
    const AddressCase cases[] = {
        {"clamp below 0", kAddressClamp, -13, 0},
        {"clamp past the end", kAddressClamp, 64, 63},
        {"wrap 64", kAddressWrap, 64, 0},
        {"wrap -1", kAddressWrap, -1, 63},
        {"wrap -65", kAddressWrap, -65, 63},
        {"wrap 130", kAddressWrap, 130, 2},
        {"mirror 64", kAddressMirror, 64, 63},
        {"mirror 127", kAddressMirror, 127, 0},
        {"mirror 128", kAddressMirror, 128, 0},
        {"mirror -1", kAddressMirror, -1, 0},
        {"mirror -2", kAddressMirror, -2, 1},
        {"mirror once -1", kAddressMirrorOnce, -1, 0},
        {"mirror once -3", kAddressMirrorOnce, -3, 2},
        {"mirror once past the end clamps", kAddressMirrorOnce, 70, 63},
        {"mirror once far below clamps", kAddressMirrorOnce, -200, 63},
        {"border clamps", kAddressBorder, 99, 63},
        {"a mode outside the list clamps", 17, -5, 0},
    };
    Texels tex(64, 1);
    // The blue byte of each texel is its own column, so the byte written tells which column was
    // sampled.
    for (int i = 0; i < 64; ++i) tex.words[i] = Bgra(i, 0, 0, 255);
    for (const AddressCase& c : cases) {
        FSRENDERSTATE s = DefaultState(1);
        s.stage[0].colorOp = kOpSelectArg1;
        s.stage[0].addressU = c.mode;
        Pixel p(s);
        tex.Lock(p.ctx.texture[0]);
        // The texel index is the nearest integer to u x 64 - 0.4998.
        float u = (static_cast<float>(c.column) + 0.4998f) / 64.0f;
        p.SetUV(u, 0.5f);
        Run(p);
        EXPECT_EQ(p.Byte(0), c.expected) << c.what;
    }
}

TEST_P(PixelRoutine, ClampSamplesEdgesForUOneAndMinusPointTwo) {
    FSRENDERSTATE s = DefaultState(1);
    s.stage[0].colorOp = kOpSelectArg1;
    s.stage[0].addressU = kAddressClamp;
    Texels tex(64, 1);
    for (int i = 0; i < 64; ++i) tex.words[i] = Bgra(i, 0, 0, 255);
    // For u = 1 the index is 64 - 0.4998 = 63.5002, which rounds to 64 and is clamped to 63. For u
    // = -0.2 it is -12.8 - 0.4998, which rounds to -13 and is clamped to 0.
    for (const auto& [u, column] : {std::pair{1.0f, 63}, std::pair{-0.2f, 0}}) {
        Pixel p(s);
        tex.Lock(p.ctx.texture[0]);
        p.SetUV(u, 0.0f);
        Run(p);
        EXPECT_EQ(p.Byte(0), column) << u;
    }
}

TEST_P(PixelRoutine, HugeAndNonFiniteTexelCoordinatesStayInside) {
    FSRENDERSTATE s = DefaultState(1);
    s.stage[0].colorOp = kOpSelectArg1;
    // The texels are all alike, so the test does not fix which one is sampled, only that the value
    // comes from the texture. The sides 5 and 3 are no powers of two, so masking the index would
    // not keep it inside.
    Texels tex(5, 3, Bgra(7, 7, 7, 7));
    for (std::uint32_t mode : {kAddressWrap, kAddressMirror, kAddressClamp, kAddressMirrorOnce}) {
        s.stage[0].addressU = s.stage[0].addressV = mode;
        for (float u : {1e30f, -1e30f, INFINITY, -INFINITY, NAN, 3e9f}) {
            Pixel p(s);
            tex.Lock(p.ctx.texture[0]);
            // v takes the opposite sign, so each axis meets both infinities and both huge values.
            p.SetUV(u, -u);
            Run(p);
            EXPECT_EQ(p.target, Bgra(7, 7, 7, 7)) << mode << " " << u;
        }
    }
}

TEST_P(PixelRoutine, DepthWritesNearerAndRejectsFartherWithoutTouchingColour) {
    FSRENDERSTATE s = DefaultState(0);
    s.zEnable = 1;
    Pixel p(s);
    p.SetStoredDepth(1.0f);
    // The arguments are alpha, red, green, blue, so this is opaque red.
    p.SetColour(1.0f, 1.0f, 0.0f, 0.0f);
    p.SetZ(0.5f);
    Run(p);
    EXPECT_EQ(p.target, Bgra(0, 0, 255, 255));
    EXPECT_EQ(p.StoredDepth(), 0.5f);
    p.SetColour(1.0f, 0.0f, 1.0f, 0.0f);
    p.SetZ(0.75f);
    // 0.75 is farther than the stored 0.5, so neither the green colour nor the new depth may be
    // written. The colour stays set in the Pixel and shows up in the third run.
    Run(p);
    EXPECT_EQ(p.target, Bgra(0, 0, 255, 255));
    EXPECT_EQ(p.StoredDepth(), 0.5f);
    // Equal passes: the test keeps values less than or equal.
    p.SetZ(0.5f);
    Run(p);
    EXPECT_EQ(p.target, Bgra(0, 255, 0, 255));
}

TEST_P(PixelRoutine, NegativeDepthIsRejectedAsAnUnsignedPattern) {
    FSRENDERSTATE s = DefaultState(0);
    s.zEnable = 1;
    Pixel p(s);
    p.target = 0x12345678;
    p.SetStoredDepth(1.0f);
    // As a bit pattern -0.25 is 0xBE800000, which as an unsigned number is above the 0x3F800000 of
    // 1.0, so it counts as farther than the stored depth.
    p.SetZ(-0.25f);
    Run(p);
    EXPECT_EQ(p.target, 0x12345678u);
    EXPECT_EQ(p.StoredDepth(), 1.0f);
    // -0.0 at the points becomes +0.0 in the interpolation (-0 + 0 = +0),
    // so it is written as the nearest depth.
    p.SetZ(-0.0f);
    Run(p);
    EXPECT_EQ(p.target, 0xFFFFFFFFu);
    // The raw bits are compared because 0.0 == -0.0 holds for floats; a kept sign would give
    // 0x80000000 here.
    EXPECT_EQ(p.depth, 0u);
}

TEST_P(PixelRoutine, DepthIsLeftAloneWithoutTheFlag) {
    FSRENDERSTATE s = DefaultState(0);
    Pixel p(s);
    // With zEnable off the pointer must not be used at all, and a depth of 5, outside 0 to 1, must
    // not reject the pixel.
    p.ctx.depth = nullptr;  // never read
    p.SetZ(5.0f);
    Run(p);
    EXPECT_EQ(p.target, Bgra(255, 255, 255, 255));
}

struct OpCase {
    const char* what;
    std::uint32_t op;
    int texel;      // argument 1, a byte of the texture
    float diffuse;  // argument 2, and the current value before the stage
    int expected;   // the byte written
};

TEST_P(PixelRoutine, StageOperationsTable) {
    // The expected byte is the result times 255, rounded. Add gives 51 / 255 + 0.25 = 0.45, or
    // 114.75, written as 115. Add signed clamps the sum to 1 before taking 2s - 1: 0.6 + 0.3 = 0.9
    // gives 0.8, or 204, and 0.8 + 0.75 gives 255. The cases that keep return the diffuse value,
    // 0.2 x 255 = 51.
    const OpCase cases[] = {
        {"select 1", kOpSelectArg1, 64, 0.75f, 64},
        {"select 2", kOpSelectArg2, 64, 0.75f, 191},
        {"modulate", kOpModulate, 128, 0.5f, 64},
        {"modulate 2x of 0.6 and 0.5 is 0.6", kOpModulate2x, 153, 0.5f, 153},
        {"modulate 2x of 0.8 and 0.9 saturates", kOpModulate2x, 204, 0.9f, 255},
        {"modulate 4x", kOpModulate4x, 51, 0.5f, 102},
        {"modulate 4x saturates", kOpModulate4x, 128, 0.6f, 255},
        {"add", kOpAdd, 51, 0.25f, 115},
        {"add saturates", kOpAdd, 204, 0.5f, 255},
        {"add signed below a half is 0", kOpAddSigned, 51, 0.2f, 0},
        {"add signed is 2s - 1", kOpAddSigned, 153, 0.3f, 204},
        {"add signed of a saturated sum", kOpAddSigned, 204, 0.75f, 255},
        {"subtract stops at 0", kOpSubtract, 64, 0.5f, 0},
        {"subtract", kOpSubtract, 128, 0.25f, 64},
        {"disable keeps", kOpDisable, 0, 0.2f, 51},
        {"add signed 2x keeps", kOpAddSigned2x, 0, 0.2f, 51},
        {"add smooth keeps", kOpAddSmooth, 0, 0.2f, 51},
        {"dot product 3 keeps", kOpDotProduct3, 0, 0.2f, 51},
        {"an operation outside the list keeps", 40, 0, 0.2f, 51},
    };
    for (const OpCase& c : cases) {
        FSRENDERSTATE s = DefaultState(1);
        // Colour and alpha get the same operation and the same inputs, so one expected value
        // serves for the four bytes.
        s.stage[0].colorOp = s.stage[0].alphaOp = c.op;
        s.stage[0].colorArg1 = s.stage[0].alphaArg1 = kArgTexture;
        s.stage[0].colorArg2 = s.stage[0].alphaArg2 = kArgDiffuse;
        Texels tex(1, 1, Bgra(c.texel, c.texel, c.texel, c.texel));
        Pixel p(s);
        tex.Lock(p.ctx.texture[0]);
        p.SetColour(c.diffuse, c.diffuse, c.diffuse, c.diffuse);
        Run(p);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(p.Byte(i), c.expected) << c.what << " byte " << i;
    }
}

TEST_P(PixelRoutine, ArgumentsAreTakenBeforeTheStageWrites) {
    // Colour: current = current - texel; alpha: select current. The alpha
    // reads the current alpha of before the stage; the colour channels read
    // their own current value.
    FSRENDERSTATE s = DefaultState(1);
    s.stage[0].colorOp = kOpSubtract;
    s.stage[0].colorArg1 = kArgCurrent;
    s.stage[0].colorArg2 = kArgTexture;
    s.stage[0].alphaOp = kOpSelectArg1;
    s.stage[0].alphaArg1 = kArgCurrent;
    Texels tex(1, 1, Bgra(51, 102, 0, 255));
    Pixel p(s);
    tex.Lock(p.ctx.texture[0]);
    p.SetColour(0.4f, 0.6f, 0.6f, 0.6f);
    Run(p);
    // Blue is 0.6 - 0.2 = 0.4 (102), green 0.6 - 0.4 = 0.2 (51) and red 0.6 - 0 (153). Alpha keeps
    // 0.4 (102); had it read a value already reduced by the colour operation, it would differ.
    EXPECT_EQ(p.target, Bgra(102, 51, 153, 102));
}

TEST_P(PixelRoutine, AStageWithoutATextureReadsOpaqueWhite) {
    FSRENDERSTATE s = DefaultState(2);
    s.stage[0].colorOp = s.stage[0].alphaOp = kOpSelectArg1;
    s.stage[0].colorArg1 = s.stage[0].alphaArg1 = kArgTexture;
    s.stage[1].colorOp = s.stage[1].alphaOp = kOpModulate;
    s.stage[1].colorArg1 = s.stage[1].alphaArg1 = kArgTexture;
    s.stage[1].colorArg2 = s.stage[1].alphaArg2 = kArgCurrent;
    Texels tex(2, 2, Bgra(10, 20, 30, 40));
    Pixel p(s);
    tex.Lock(p.ctx.texture[1]);  // stage 0 has none
    // The diffuse colour is zero in all channels, so the texel of stage 1 comes through unchanged
    // only if stage 0 has replaced it with white.
    p.SetColour(0.0f, 0.0f, 0.0f, 0.0f);
    p.ctx.left.u1 = p.ctx.right.u1 = 0.25f;
    Run(p);
    EXPECT_EQ(p.target, Bgra(10, 20, 30, 40));
}

struct BlendCase {
    const char* what;
    std::uint32_t src, dest, op;
    int expected;  // the blue byte, source blue 0.6 (alpha 0.25), dest blue 102 (alpha 204)
};

TEST_P(PixelRoutine, BlendTable) {
    // The source is 0.6 with alpha 0.25 and the destination 0.4 with alpha 0.8. Source colour as
    // factor gives 0.6 x 0.6 x 255 = 91.8, written as 92, and inverse destination alpha gives 0.6
    // x 0.2 x 255 = 30.6, written as 31. The unlisted operation adds 0.15 + 0.4 = 0.55, written as
    // 140.
    const BlendCase cases[] = {
        {"one zero", kBlendOne, kBlendZero, kBlendOpAdd, 153},
        {"zero one", kBlendZero, kBlendOne, kBlendOpAdd, 102},
        {"one one saturates", kBlendOne, kBlendOne, kBlendOpAdd, 255},
        {"src colour", kBlendSrcColor, kBlendZero, kBlendOpAdd, 92},
        {"inv src colour", kBlendInvSrcColor, kBlendZero, kBlendOpAdd, 61},
        {"dest colour", kBlendDestColor, kBlendZero, kBlendOpAdd, 61},
        {"inv dest colour", kBlendInvDestColor, kBlendZero, kBlendOpAdd, 92},
        {"src alpha", kBlendSrcAlpha, kBlendZero, kBlendOpAdd, 38},
        {"inv src alpha", kBlendInvSrcAlpha, kBlendZero, kBlendOpAdd, 115},
        {"dest alpha", kBlendDestAlpha, kBlendZero, kBlendOpAdd, 122},
        {"inv dest alpha", kBlendInvDestAlpha, kBlendZero, kBlendOpAdd, 31},
        {"a factor outside the list is zero", 31, kBlendOne, kBlendOpAdd, 102},
        {"subtract is dest minus source", kBlendOne, kBlendOne, kBlendOpSubtract, 0},
        {"subtract the other way", kBlendZero, kBlendOne, kBlendOpSubtract, 102},
        {"reverse subtract is source minus dest", kBlendOne, kBlendOne, kBlendOpRevSubtract, 51},
        {"min keeps the smaller product", kBlendOne, kBlendOne, kBlendOpMin, 102},
        {"max keeps the larger product", kBlendOne, kBlendOne, kBlendOpMax, 153},
        {"an operation outside the list adds", kBlendSrcAlpha, kBlendOne, 9, 140},
    };
    for (const BlendCase& c : cases) {
        FSRENDERSTATE s = DefaultState(0);
        s.alphaBlend = 1;
        s.srcBlend = c.src;
        s.destBlend = c.dest;
        s.blendOp = c.op;
        Pixel p(s);
        p.SetColour(0.25f, 0.0f, 0.0f, 0.6f);
        // The target is the destination of the blend and is overwritten by the run, so each case
        // sets it on a fresh Pixel.
        p.target = Bgra(102, 0, 0, 204);
        Run(p);
        EXPECT_EQ(p.Byte(0), c.expected) << c.what;
    }
}

TEST_P(PixelRoutine, AlphaTestIsNotApplied) {
    FSRENDERSTATE s = DefaultState(0);
    s.alphaTest = 1;
    s.alphaFunc = 1;  // never
    s.alphaRef = 1.0f;
    Pixel p(s);
    // Alpha 0 under a function that never passes would drop the pixel if the test were applied;
    // the white written below shows that the routines ignore these three fields.
    p.SetColour(0.0f, 1.0f, 1.0f, 1.0f);
    Run(p);
    EXPECT_EQ(p.target, Bgra(255, 255, 255, 0));
}

// A float whose product with 255 is exactly `n` + 0.5.
float ExactHalf(int n) {
    const float want = static_cast<float>(n) + 0.5f;
    float v = want / 255.0f;
    // The division is rounded, so its result can miss by a few steps. The loop moves to the next
    // float up or down, at most 64 times. It may end without an exact match, which is why the
    // caller asserts the products first.
    for (int i = 0; i < 64 && v * 255.0f != want; ++i) {
        v = std::nextafter(v, v * 255.0f < want ? 1.0f : 0.0f);
    }
    return v;
}

TEST_P(PixelRoutine, WritingRoundsHalvesToEvenAndNegativesWrap) {
    const float half0 = ExactHalf(0), half1 = ExactHalf(1), half2 = ExactHalf(2);
    ASSERT_EQ(half0 * 255.0f, 0.5f);
    ASSERT_EQ(half1 * 255.0f, 1.5f);
    ASSERT_EQ(half2 * 255.0f, 2.5f);
    Pixel p(DefaultState(0));
    // The B, G, R, A channels of the written word.
    p.SetColour(-0.0f, half2, half1, half0);
    Run(p);
    EXPECT_EQ(p.target, Bgra(0, 2, 2, 0));
    // Values beyond the range are written as the low bits of the sum, the
    // way the 1.5 x 2^23 constant gives them: nothing clamps them here.
    p.SetColour(-2.0f / 255.0f, 0.0f, 0.0f, 1.0f);
    Run(p);
    // The product is -2, whose low byte is 0xFE, or 254.
    EXPECT_EQ(p.Byte(3), 254);
}

INSTANTIATE_TEST_SUITE_P(PortableAndGenerated, PixelRoutine, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Generated" : "Portable"; });

}  // namespace
