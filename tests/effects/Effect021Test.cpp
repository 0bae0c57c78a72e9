// Effects 021 to 023: the mask wipe, the sword strikes and the trails.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect021.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect022.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect023.h"

using namespace QelSDK;

namespace {

class Effect021 : public qeltest::EffectFixture {
protected:
    void Pictures() {
        WritePicture("adv/effect/021/hoge.bmp", 640, 480);
        WritePicture("adv/effect/021/mask.png", 640, 480);
    }
    // The strip's vertex alpha and stage 0's first alpha operation of a
    // frame (the one in force at the draw).
    std::pair<int, std::string> Frame021(CLayerDrawEffect021& e) {
        driver->ClearCalls();
        auto draws = Frame(e);
        EXPECT_EQ(draws.size(), 1u);
        const auto ops = driver->Filter({"SetAlphaOp(0,"});
        if (draws.empty() || ops.empty()) return {-1, ""};
        return {static_cast<int>(draws[0].Vertex<VERTEX_XYZ_DIFFUSE_TEX2>(0).color >> 24),
                ops.front()};
    }
};
using Effect022 = qeltest::EffectFixture;
using Effect023 = qeltest::EffectFixture;

// The mask's alpha is added while the wipe is above 255, then taken away
// by an alpha that reaches 255 at frame 120: nothing visible is left.
// The stages are set back to texture × diffuse after the draw.
TEST_F(Effect021, WipesOutOverAHundredAndTwentyFrames) {
    Pictures();
    CLayerDrawEffect021 e;
    e.Init();
    auto first = Frame021(e);  // wipe 506 or so: a = v + 1 - 256
    EXPECT_EQ(first.second, "SetAlphaOp(0,6)");  // add
    EXPECT_GT(first.first, 240);
    for (int f = 2; f < 120; ++f) Frame(e);
    auto last = Frame021(e);
    EXPECT_EQ(CLayerDrawEffect021::Wipe().GetValue(), 0);
    EXPECT_EQ(last.first, 255);
    EXPECT_EQ(last.second, "SetAlphaOp(0,9)");  // subtract
    EXPECT_EQ(driver->alphaOp[0], TEXTUREOP_MODULATE);  // restored after the draw
    EXPECT_EQ(driver->colorOp[1], TEXTUREOP_DISABLE);
    auto draws = Frame(e);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Vertex<VERTEX_XYZ_DIFFUSE_TEX2>(3).x, 640.0f);
    EXPECT_EQ(draws[0].Vertex<VERTEX_XYZ_DIFFUSE_TEX2>(3).y, -480.0f);
}

// One wipe for the process: a second instance restarts it, and two steps
// it twice a frame.
TEST_F(Effect021, SecondInstanceRestartsTheSharedWipe) {
    Pictures();
    CLayerDrawEffect021 a;
    a.Init();
    for (int i = 0; i < 60; ++i) a.Update();
    EXPECT_EQ(CLayerDrawEffect021::Wipe().elapsed, 60);
    CLayerDrawEffect021 b;
    b.Init();
    EXPECT_EQ(CLayerDrawEffect021::Wipe().elapsed, 0);
    a.Update();
    b.Update();
    EXPECT_EQ(CLayerDrawEffect021::Wipe().elapsed, 2);
}

// Without either picture the strip is not built (its size and shape would
// come from them).
TEST_F(Effect021, MissingPictureDrawsNothing) {
    WritePicture("adv/effect/021/mask.png", 64, 64);
    CLayerDrawEffect021 e;
    e.Init();
    EXPECT_TRUE(Frame(e).empty());
}

TEST_F(Effect021, Restore) {
    Pictures();
    EXPECT_EQ(qeltest::ExpectRestoredFrame(*driver, device, 21, {}, 40), 1u);
}

// Which strikes draw on the first frame and the counter it starts at.
TEST_F(Effect022, StrikeSetsPickStartsAndCounter) {
    WritePicture("adv/effect/022/剣先.png", 256, 32);
    struct Case {
        int set;
        int counter;
        int strikesDrawn;  // on the first frame
    } cases[] = {{0, 0, 1}, {1, 0, 1}, {2, 34, 1}, {3, 70, 1}, {4, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        CLayerDrawEffect022 e;
        e.Init(c.set, 0);
        EXPECT_EQ(e.GetFrame(), c.counter) << c.set;
        auto draws = Frame(e);
        int mains = 0;
        for (const auto& p : qeltest::ReadPlaced(draws))
            if (p.alpha == 255 && p.textured) ++mains;
        EXPECT_EQ(mains, c.strikesDrawn) << c.set;
    }
}

// Set 1 draws strike 0 alone for good; set 0 adds strike 1 from frame 35.
TEST_F(Effect022, SetOneDrawsStrikeZeroOnly) {
    WritePicture("adv/effect/022/剣先.png", 256, 32);
    CLayerDrawEffect022 one, all;
    one.Init(1, 0);
    all.Init(0, 0);
    for (int f = 1; f <= 40; ++f) {
        Frame(all);
        Frame(one);
    }
    EXPECT_EQ(one.GetStrike(1).x.elapsed, 0);
    EXPECT_EQ(all.GetStrike(1).x.elapsed, 6);
    EXPECT_EQ(one.GetStrike(0).x.GetValue(), -2884.0f);
}

// An unknown colour is reported and loads no picture.
TEST_F(Effect022, UnknownColourReportsAndDrawsNothing) {
    WritePicture("adv/effect/022/剣先.png", 256, 32);
    CLayerDrawEffect022 e;
    e.Init(0, 2);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.LastText().find(SJIS("指定した色はありません 2")), std::string::npos);
    EXPECT_TRUE(Frame(e).empty());
}

// After-images follow their table from the strike's start: table A's
// first visible entry is 5 frames in.
TEST_F(Effect022, AfterImagesFollowTheirTable) {
    WritePicture("adv/effect/022/剣先2.png", 256, 32);
    CLayerDrawEffect022 e;
    e.Init(1, 1);
    std::vector<int> alphas;
    for (int f = 1; f <= 25; ++f) {
        auto placed = qeltest::ReadPlaced(Frame(e));
        alphas.push_back(placed.size() > 1 ? placed[1].alpha : 0);
    }
    EXPECT_EQ(alphas, (std::vector<int>{0, 0, 0, 0, 0, 84, 168, 255, 127, 0, 255, 255, 255,
                                        0, 0, 0, 255, 127, 0, 255, 0, 0, 0, 0, 0}));
}

TEST_F(Effect022, Restore) {
    WritePicture("adv/effect/022/剣先.png", 256, 32);
    WritePicture("adv/effect/022/剣先2.png", 256, 32);
    for (int set = 0; set < 4; ++set)
        for (int colour : {0, 1}) qeltest::ExpectRestoredFrame(*driver, device, 22, {set, colour}, 20);
}

// Trail n shows from frame 10 n for 30 frames (trail 0 from its first
// update, so 29); lighting and depth
// writes are left as they were found.
TEST_F(Effect023, TrailsShowThirtyFramesTenApart) {
    WritePicture("adv/effect/kiri/shippo.png", 256, 350);
    driver->SetLightingEnable(true);
    driver->SetZWriteEnable(true);
    CLayerDrawEffect023 e;
    e.Init();
    for (int f = 1; f <= 80; ++f) {
        int expected = 0;
        for (int n = 0; n < 5; ++n)
            if (f >= 10 * n && f < 10 * n + 30) ++expected;
        EXPECT_EQ(static_cast<int>(Frame(e).size()), expected) << f;
    }
    EXPECT_TRUE(driver->lighting);
    EXPECT_TRUE(driver->zWrite);
    EXPECT_EQ(device.GetBlendMode(), 0);
    EXPECT_EQ(e.GetTrail(0).vertices.size(), 320u);  // 16 key times × 10 steps × 2
}

TEST_F(Effect023, MissingPictureDrawsNothing) {
    CLayerDrawEffect023 e;
    e.Init();
    EXPECT_TRUE(Frame(e).empty());
}

TEST_F(Effect023, Restore) {
    WritePicture("adv/effect/kiri/shippo.png", 256, 350);
    EXPECT_EQ(qeltest::ExpectRestoredFrame(*driver, device, 23, {}, 25), 3u);
}

}  // namespace
