// Effects 047 to 049.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect047.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect048.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect049.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;
using qeltest::EffectArgs;
using qeltest::ReadPlaced;

namespace {

using Effect047 = qeltest::EffectFixture;
using Effect048 = qeltest::EffectFixture;
class Effect049 : public qeltest::EffectFixture {
protected:
    void Pictures() {
        WritePicture("adv/effect/049/bg01.png", 512, 512);
        WritePicture("adv/effect/049/bg02.png", 512, 512);
        WritePicture("adv/effect/049/Parts01.png", 512, 512);
        WritePicture("adv/effect/049/Parts02.png", 512, 512);
        // No other picture here is 160 wide, and the flash test picks out the glow by that width
        // alone, so keep it unique when sizes change.
        WritePicture("adv/effect/049/Parts03.png", 160, 120);
    }
};

// Counter 10 draws (351, 500, 913, 981) with its top-left corner on
// (0, 480); from 11 nothing.
TEST_F(Effect047, LastCellThenNothing) {
    // The last cell reaches to 913 across and 981 down, so the sheet has to be larger than both.
    WritePicture("adv/effect/047/Parts01.png", 1024, 1024);
    CLayerDrawEffect047 e;
    e.Init();
    // Each Frame call moves the counter on by one, so these nine calls leave it at 9 and the next
    // call draws counter 10.
    for (int c = 1; c < 10; ++c) EXPECT_EQ(Frame(e).size(), 1u) << c;
    const auto p = ReadPlaced(Frame(e));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(e.GetFrame(), 10);
    EXPECT_EQ((std::vector<int>{p[0].left, p[0].top, p[0].right, p[0].bottom}),
              (std::vector<int>{351, 500, 913, 981}));
    EXPECT_EQ(p[0].x, 0.0f);
    EXPECT_EQ(p[0].y, 480.0f);
    for (int c = 11; c < 40; ++c) EXPECT_TRUE(Frame(e).empty()) << c;
}

TEST_F(Effect047, Restore) {
    WritePicture("adv/effect/047/Parts01.png", 1024, 1024);
    // Five updates fall within the ten counters that draw, hence exactly one draw.
    EXPECT_EQ(qeltest::ExpectRestoredFrame(*driver, device, 47, {}, 5), 1u);
}

// Variant 0's fade swings 51 to 0 in 6-frame ramps; variant 2 draws
// nothing; 048 without an argument reports 3.
TEST_F(Effect048, FadeSwingsAndUnknownVariant) {
    WritePicture("adv/effect/048/bg01.png", 256, 192);
    WritePicture("adv/effect/048/bg02.png", 512, 298);
    CLayerDrawEffect048 e;
    e.Init(0);
    std::vector<int> v;
    for (int f = 0; f < 14; ++f) {
        Frame(e);
        v.push_back(e.GetFade().GetValue());
    }
    // The list counts from 0: v[5] is the sixth frame, where the fall from 51 ends, and v[12] is
    // the thirteenth, seven frames later, back at the top.
    EXPECT_EQ(v[5], 0);
    EXPECT_EQ(v[12], 51);
    EXPECT_EQ(device.GetBlendMode(), 0);
    CLayerDrawEffect048 other;
    other.Init(2);
    // Both background pictures exist by now, so the empty frames come from the variant number and
    // not from a failed load.
    for (int f = 0; f < 5; ++f) EXPECT_TRUE(Frame(other).empty());
    EXPECT_EQ(LayerEffect::MakeEffect(48, EffectArgs({})), nullptr);
    EXPECT_NE(boxes.LastText().find(SJIS("3個必要です EffectNo=48")), std::string::npos);
}

// Variant 1 draws its two orange glows (without sprite files, only them).
TEST_F(Effect048, VariantOneGlows) {
    CLayerDrawEffect048 e;
    e.Init(1);
    const auto draws = Frame(e);
    ASSERT_EQ(draws.size(), 2u);
    // The colour is alpha first: 0xD2 is 210 of 255, then red 194, green 108 and blue 0.
    EXPECT_EQ(ReadPlaced(draws[0]).color, 0xD2C26C00u);
    EXPECT_EQ(device.GetBlendMode(), 0);
}

TEST_F(Effect048, Restore) {
    WritePicture("adv/effect/048/bg01.png", 256, 192);
    WritePicture("adv/effect/048/bg02.png", 512, 298);
    for (int v : {0, 1}) EXPECT_GE(qeltest::ExpectRestoredFrame(*driver, device, 48, {v}, 9), 2u);
}

// Black at counters 14-15, white at 16-17, the glow only at 20-29, and an
// opaque white screen alone from 52.
TEST_F(Effect049, FlashFramesGlowAndWhiteEnd) {
    Pictures();
    CLayerDrawEffect049 e;
    e.Init();
    std::vector<int> glowFrames;
    for (int c = 1; c <= 80; ++c) {
        const auto draws = Frame(e);
        // Stops the test before draws[0] is read from an empty list.
        ASSERT_FALSE(draws.empty()) << c;
        // The flash has to be the first draw of its frame; on counters 14 to 17 others may follow
        // it, from 52 none may.
        const auto first = ReadPlaced(draws[0]);
        if (c == 14 || c == 15) {
            EXPECT_EQ(first.color, 0xFF000000u) << c;
        }
        if (c == 16 || c == 17 || c >= 52) {
            EXPECT_EQ(first.color, 0xFFFFFFFFu) << c;
        }
        if (c >= 52) {
            EXPECT_EQ(draws.size(), 1u) << c;
        }
        bool glow = false;
        for (const auto& p : ReadPlaced(draws))
            if (p.textured && p.texture->GetWidth() == 160) glow = true;  // Parts03
        if (glow) glowFrames.push_back(c);
    }
    // Comparing the whole list catches a missing counter as well as a glow outside the range.
    EXPECT_EQ(glowFrames, (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29}));
}

// Figure 1 is mirrored (negative width); figure 2 flies from y 0 to 1201
// in 11 frames from frame 37.
TEST_F(Effect049, FiguresGrowAndFly) {
    CLayerDrawEffect049 e;
    e.Init();
    // The three loops share one running count: 30 updates here, 37 after the second and 48 after
    // the third, so the flight gets 48 - 37 = 11 updates. Update alone moves the tracks, so no
    // pictures are needed.
    for (int u = 0; u < 30; ++u) e.Update();
    EXPECT_LT(e.GetFigure(1).width.GetValue(), 0);
    for (int u = 30; u < 37; ++u) e.Update();
    EXPECT_EQ(e.GetFigure(2).y.GetValue(), 0.0f);
    for (int u = 37; u < 48; ++u) e.Update();
    EXPECT_FLOAT_EQ(e.GetFigure(2).y.GetValue(), 1201.0f);
}

TEST_F(Effect049, Restore) {
    Pictures();
    // Update 25 lies inside the glow's range of 20 to 29 and clear of the flashes, so more than
    // one draw is due.
    EXPECT_GE(qeltest::ExpectRestoredFrame(*driver, device, 49, {}, 25), 2u);
}

}  // namespace
