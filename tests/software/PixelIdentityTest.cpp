// The generated code against the portable program: over random states and
// pixels both must leave identical bytes in the target and the depth.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "PixelFixtures.h"

using namespace QelSDK;
using softtest::GeneratedRoutine;
using softtest::Texels;

namespace {

// Draws the render states and pixels from one seeded engine. The values depend on the order of the
// calls, so adding or moving a draw changes the cases that come after it.
class RandomPixels {
public:
    explicit RandomPixels(std::uint32_t seed) : rng_(seed) {}

    std::uint32_t Upto(std::uint32_t last) {
        return std::uniform_int_distribution<std::uint32_t>(0, last)(rng_);
    }
    float Between(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    // Upto(99) has 100 equally likely results, so 5 percent is true for 0 to 4.
    bool Chance(int percent) { return Upto(99) < static_cast<std::uint32_t>(percent); }

    // Mostly values in their lists, now and then one outside.
    std::uint32_t Value(std::uint32_t last) { return Chance(5) ? Upto(300) : Upto(last); }

    // Operations, arguments, factors and address modes go through Value() and now and then leave
    // their lists, so both programs must also agree on what an unlisted number does.
    FSRENDERSTATE State() {
        FSRENDERSTATE s{};
        s.alphaTest = Upto(1);
        s.alphaFunc = Upto(8);
        s.alphaRef = Between(0.0f, 1.0f);
        s.zEnable = Upto(1);
        s.zFunc = Upto(8);
        s.lighting = Upto(1);
        s.cullMode = Upto(2);
        s.alphaBlend = Upto(1);
        s.srcBlend = Value(9);
        s.destBlend = Value(9);
        s.blendOp = Value(4);
        s.formatSupported = Chance(90) ? 1 : 0;
        s.texCoordCount = Chance(3) ? Upto(6) : Upto(2);
        for (FSSTAGESTATE& st : s.stage) {
            st.colorOp = Value(11);
            st.alphaOp = Value(11);
            st.colorArg0 = st.alphaArg0 = 2;
            st.colorArg1 = Value(2);
            st.colorArg2 = Value(2);
            st.alphaArg1 = Value(2);
            st.alphaArg2 = Value(2);
            st.minFilter = Upto(2);
            st.magFilter = Upto(2);
            st.addressU = Value(4);
            st.addressV = Value(4);
        }
        return s;
    }

    // Colours mostly within 0 to 1, sometimes a little outside or -0.0.
    float Colour() {
        // Of the 20 picks, three give exactly -0.0, 1.0 or 0.0, one may overshoot by up to 0.3 on
        // either side, and the other 16 are spread over 0 to 1.
        const std::uint32_t pick = Upto(19);
        if (pick == 0) return -0.0f;
        if (pick == 1) return 1.0f;
        if (pick == 2) return 0.0f;
        if (pick == 3) return Between(-0.3f, 1.3f);
        return Between(0.0f, 1.0f);
    }
    float Coord() {
        // Four of the 50 picks strain the conversion to a texel index: not a number, infinity and
        // -1e30 have no 32-bit integer, and values up to 1e7 lie far outside the texture.
        const std::uint32_t pick = Upto(49);
        if (pick == 0) return NAN;
        if (pick == 1) return INFINITY;
        if (pick == 2) return -1e30f;
        if (pick == 3) return Between(-1e7f, 1e7f);
        return Between(-3.0f, 3.0f);
    }
    void Point(FSEDGEPOINT& p) {
        p.x = Between(-10.0f, 700.0f);
        p.row = static_cast<std::int32_t>(Upto(479));
        p.z = Chance(10) ? Between(-1.0f, 2.0f) : Between(0.0f, 1.0f);
        // q is at least 0.05 at both ends, so its interpolated value cannot reach 0 and the
        // reciprocal taken in the test stays finite.
        p.q = Between(0.05f, 4.0f);
        p.u0 = Coord();
        p.v0 = Coord();
        p.u1 = Coord();
        p.v1 = Coord();
        p.a = Colour();
        p.r = Colour();
        p.g = Colour();
        p.b = Colour();
    }

    std::mt19937& Engine() { return rng_; }

private:
    std::mt19937 rng_;
};

struct Scene {
    std::vector<Texels> textures;
    std::uint32_t target = 0;
    std::uint32_t depth = 0;
};

TEST(PixelIdentity, GeneratedCodeWritesWhatThePortableProgramWrites) {
    if (!CPixelCodeGeneratorFS::IsAvailable()) GTEST_SKIP() << "no code generator here";
    RandomPixels rnd(20261227);
    int compared = 0;
    for (int state = 0; state < 1500; ++state) {
        const FSRENDERSTATE s = rnd.State();
        GeneratedRoutine generated(s);
        ASSERT_TRUE(generated.Ok()) << "state " << state;
        const FSPIXELPROGRAM program = CPixelProgramFS::Resolve(s);
        std::vector<Texels> textures;
        for (int t = 0; t < kStageCountFS; ++t) {
            // Sizes run from 1 to 17, so single texels and sizes that are no power of two both
            // occur.
            textures.emplace_back(1 + static_cast<int>(rnd.Upto(16)),
                                  1 + static_cast<int>(rnd.Upto(16)));
            for (std::uint32_t& w : textures.back().words) w = rnd.Upto(0xFFFFFFFFu);
        }
        for (int pixel = 0; pixel < 24; ++pixel) {
            FSPIXELCONTEXT ctx{};
            ctx.state = s;
            for (int t = 0; t < kStageCountFS; ++t) {
                // Locking waits until the vector has its final size, because growing it could move
                // the Texels. A stage left unlocked keeps the zeroed entry of ctx{} and stands for
                // a stage without a texture.
                if (rnd.Chance(85)) textures[t].Lock(ctx.texture[t]);
            }
            rnd.Point(ctx.left);
            rnd.Point(ctx.right);
            ctx.t = rnd.Chance(10) ? static_cast<float>(rnd.Upto(1)) : rnd.Between(0.0f, 1.0f);
            // The reciprocal of q interpolated at t: with q 1 on the left, 4 on the right and t
            // 0.5, q is 2.5 and invQ is 0.4.
            ctx.invQ = 1.0f / (ctx.left.q + ctx.t * (ctx.right.q - ctx.left.q));
            // The span is prepared before the context is copied, so both programs start from the
            // same prepared values and only the pixel code can differ.
            PrepareSpanFS(ctx);
            const std::uint32_t target = rnd.Upto(0xFFFFFFFFu);
            float stored = rnd.Between(0.0f, 1.0f);
            std::uint32_t depth;
            std::memcpy(&depth, &stored, 4);
            // One depth in ten is an arbitrary bit pattern, which may be negative or not a number
            // as a float.
            if (rnd.Chance(10)) depth = rnd.Upto(0xFFFFFFFFu);

            // Slot 0 belongs to the portable program and slot 1 to the generated code. They start
            // equal, so a pixel that both reject also compares equal.
            std::uint32_t targets[2] = {target, target};
            std::uint32_t depths[2] = {depth, depth};
            FSPIXELCONTEXT portableCtx = ctx;
            // The portable entry finds its resolved program through the context; the copy for the
            // generated code is not given one.
            portableCtx.program = &program;
            portableCtx.target = reinterpret_cast<std::uint8_t*>(&targets[0]);
            portableCtx.depth = reinterpret_cast<std::uint8_t*>(&depths[0]);
            program.entry(&portableCtx);
            FSPIXELCONTEXT generatedCtx = ctx;
            generatedCtx.target = reinterpret_cast<std::uint8_t*>(&targets[1]);
            generatedCtx.depth = reinterpret_cast<std::uint8_t*>(&depths[1]);
            generated.Run(&generatedCtx);
            ASSERT_EQ(targets[0], targets[1]) << "state " << state << " pixel " << pixel;
            ASSERT_EQ(depths[0], depths[1]) << "state " << state << " pixel " << pixel;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 1500 * 24);
}

TEST(PixelIdentity, TheLargestRoutineFitsItsBlockWithRoomToSpare) {
    if (!CPixelCodeGeneratorFS::IsAvailable()) GTEST_SKIP() << "no code generator here";
    // Two stages with mirror addressing and add signed everywhere, depth and
    // blending with inverse factors: the longest code the states make.
    FSRENDERSTATE s = softtest::DefaultState(2);
    s.zEnable = 1;
    s.alphaBlend = 1;
    s.srcBlend = fsvalue::kBlendInvSrcAlpha;
    s.destBlend = fsvalue::kBlendInvDestColor;
    s.blendOp = fsvalue::kBlendOpSubtract;
    for (int st = 0; st < 2; ++st) {
        s.stage[st].colorOp = s.stage[st].alphaOp = fsvalue::kOpAddSigned;
        s.stage[st].addressU = s.stage[st].addressV = fsvalue::kAddressMirror;
    }
    GeneratedRoutine routine(s);
    ASSERT_TRUE(routine.Ok());
    // The limit is three quarters of a block, so the test fails while a quarter is still free,
    // before a longer routine stops fitting.
    EXPECT_LT(routine.Used(), CPixelCodeGeneratorFS::kBlockSize * 3 / 4);
}

TEST(PixelIdentity, ABlockTooSmallIsRefusedWithoutWritingPastIt) {
    if (!CPixelCodeGeneratorFS::IsAvailable()) GTEST_SKIP() << "no code generator here";
    const FSRENDERSTATE s = softtest::DefaultState(2);
    // The generator is told of 300 bytes, and the 16 bytes of 0xEE behind them reveal a write past
    // that limit. What it leaves in the first 300 is not checked.
    std::vector<std::uint8_t> block(300 + 16, 0xEE);
    std::size_t entry = 0;
    EXPECT_FALSE(CPixelCodeGeneratorFS::Generate(s, block.data(), 300, &entry));
    for (std::size_t i = 300; i < block.size(); ++i) EXPECT_EQ(block[i], 0xEE) << i;
}

}  // namespace
