// Effects 074 to 076.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect074.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect075.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect076.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;
using qeltest::EffectArgs;
using qeltest::ReadPlaced;

namespace {

// Checks effects 074 to 076 by the draws they leave on the recording driver. A test writes plain
// white pictures whose sizes tell them apart, builds an effect directly through Init or by number
// through MakeEffect, and then calls Frame, which updates once before it draws, so the first frame
// seen is already counter 1. ReadPlaced turns the recorded draws into scales, alphas and picture
// edges to compare. The last test goes through save and replay in a host instead.
class Effect074 : public qeltest::EffectFixture {
protected:
    void Pictures() {
        int width = 512;
        for (const char* n : {"85", "86", "87", "88"})  // told apart by width
            WritePicture(std::string("adv/event/25/25_063_") + n + ".bmp", width++, 480);
    }
};
class Effect075 : public qeltest::EffectFixture {
protected:
    void Pictures() {
        WritePicture("system/stamp/parts02.png", 512, 480);
        WritePicture("system/stamp/parts01.png", 360, 360);
    }
};
using Effect076 = qeltest::EffectFixture;

// B is invisible on counters 4 and 5 of every ten and opaque on 0 and 9.
TEST_F(Effect074, BlinkTable) {
    Pictures();
    CLayerDrawEffect074 e;
    e.Init(0);
    const int expected[10] = {255, 191, 127, 63, 0, 0, 63, 127, 191, 255};
    // Each half of the cycle is a ramp of four steps cut to whole numbers: 255 * 3 / 4 gives 191,
    // then 127, 63 and 0. Slot 0 of the table is first read at f = 10, and 30 frames cover three
    // cycles.
    for (int f = 1; f <= 30; ++f) {
        const auto p = ReadPlaced(Frame(e));
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(p[0].texture->GetWidth(), 513u);  // A: 86
        EXPECT_EQ(p[1].texture->GetWidth(), 512u);  // B: 85
        EXPECT_EQ(p[0].alpha, 255);
        EXPECT_EQ(p[1].alpha, expected[f % 10]) << f;
        EXPECT_FLOAT_EQ(p[1].sx, 1.375f);
    }
}

// One value picks the variant; two (or none) mean variant 0; an unknown
// variant loads nothing.
TEST_F(Effect074, Variants) {
    Pictures();
    const struct {
        std::initializer_list<int> args;
        unsigned a, b;
    } rows[] = {{{1}, 515, 514}, {{1, 1}, 513, 512}, {{}, 513, 512}};
    // The pair {1, 1} must give the widths of variant 0 although both values are 1: the number of
    // values decides, not what they hold.
    for (const auto& r : rows) {
        auto e = LayerEffect::MakeEffect(74, EffectArgs(r.args));
        ASSERT_NE(e, nullptr);
        const auto p = ReadPlaced(Frame(*e));
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(p[0].texture->GetWidth(), r.a);
        EXPECT_EQ(p[1].texture->GetWidth(), r.b);
    }
    CLayerDrawEffect074 other;
    other.Init(2);
    EXPECT_TRUE(Frame(other).empty());
}

// No flags: the empty card; the stamps sit on the 3 x 3 grid.
TEST_F(Effect075, CardAndStamps) {
    Pictures();
    CLayerDrawEffect075 empty;
    empty.Init(std::vector<int>(9, 0));
    EXPECT_EQ(Frame(empty).size(), 1u);
    // The 7 counts as set just like a 1, so nine stamps follow the card and make ten draws.
    auto e = LayerEffect::MakeEffect(75, EffectArgs({1, 1, 1, 1, 1, 1, 1, 1, 7}));
    ASSERT_NE(e, nullptr);
    const auto draws = Frame(*e);
    ASSERT_EQ(draws.size(), 10u);
    const float xs[3] = {150, 260, 372}, ys[3] = {50, 160, 275};
    for (int k = 0; k < 9; ++k) {
        const auto& d = draws[static_cast<std::size_t>(k) + 1];
        ASSERT_EQ(d.VertexCount(), 4u);
        // Taking the smallest x and y of the four corners finds the top left one whatever order
        // the vertices come in.
        float left = 1e9f, top = 1e9f;
        for (std::size_t i = 0; i < 4; ++i) {
            left = std::min(left, d.Vertex<VERTEX_XYZRHW_DIFFUSE_TEX1>(i).x);
            top = std::min(top, d.Vertex<VERTEX_XYZRHW_DIFFUSE_TEX1>(i).y);
        }
        // Stamps run row by row: k = 5 is column 2 of row 1, at (372, 160).
        EXPECT_NEAR(left, xs[k % 3], 0.5f) << k;
        EXPECT_NEAR(top, ys[k / 3], 0.5f) << k;
    }
    CLayerDrawEffect075 some;
    // Entries 1 and 4 are not zero, and the negative one counts too, which gives the card and two
    // stamps.
    some.Init({0, 3, 0, 0, -1});  // short lists read 0 for the rest
    EXPECT_EQ(some.GetFlags().size(), 9u);
    EXPECT_EQ(Frame(some).size(), 3u);
}

TEST_F(Effect075, MissingPicturesDrawNothing) {
    CLayerDrawEffect075 e;
    e.Init(std::vector<int>(9, 1));
    EXPECT_TRUE(Frame(e).empty());
}

// The copies run half a cycle apart: one fades in while the other fades
// out, both rise from 480 to 570 over 180 frames and jump back.
TEST_F(Effect076, CrossFadeAndRise) {
    WritePicture("adv/effect/076/parts12.png", 256, 64);
    CLayerDrawEffect076 e;
    e.Init(0);
    for (int f = 1; f <= 400; ++f) {
        const auto p = ReadPlaced(Frame(e));
        ASSERT_EQ(p.size(), 2u);
        EXPECT_NEAR(p[0].alpha + p[1].alpha, 255, 3) << f;
        EXPECT_FLOAT_EQ(p[0].sx, 2.5f);
        EXPECT_EQ(p[0].right, 256);
        EXPECT_EQ(p[0].bottom, 64);
        const auto& s = e.GetScrollers();
        // At f = 45 this is 480 + 90 * 45 / 180 = 502.5; at f = 180 the remainder is 0 and the
        // copy is back at 480.
        EXPECT_FLOAT_EQ(s[1].y.GetValue(), 480 + 90.0f * static_cast<float>(f % 180) / 180) << f;
        EXPECT_EQ(s[0].y.elapsed, (f + 90) % 180);
        // Copy 0 runs 90 frames ahead, so it jumps back here, exactly when its alpha is 0 and the
        // jump can't be seen.
        if (f == 90) {
            EXPECT_EQ(p[0].alpha, 0);
        }
    }
    EXPECT_EQ(e.GetScrollers()[1].loops, 2);
}

TEST_F(Effect076, VariantTwoDrawsNothing) {
    // Both pictures exist, so the empty frames come from the variant and not from a failed load.
    WritePicture("adv/effect/076/parts12.png", 256, 64);
    WritePicture("adv/effect/076/parts22.png", 256, 64);
    CLayerDrawEffect076 e;
    e.Init(2);
    EXPECT_TRUE(e.GetScrollers().empty());
    for (int f = 0; f < 10; ++f) EXPECT_TRUE(Frame(e).empty());
}

TEST_F(Effect076, Restore) {
    WritePicture("adv/effect/076/parts12.png", 256, 64);
    WritePicture("adv/effect/076/parts22.png", 256, 64);
    WritePicture("adv/event/25/25_063_85.bmp", 512, 480);
    WritePicture("system/stamp/parts02.png", 512, 480);
    for (int v : {0, 1}) {
        // 200 updates pass the wrap at 180 and 13 pass the ten-frame blink cycle, so the replay
        // has to get through a restart as well.
        qeltest::ExpectRestoredFrame(*driver, device, 76, {v}, 200);
        qeltest::ExpectRestoredFrame(*driver, device, 74, {v}, 13);
    }
    qeltest::ExpectRestoredFrame(*driver, device, 75, {1, 0, 1, 0, 1, 0, 1, 0, 1}, 3);
}

}  // namespace
