// Effects 030 to 034.
#include <gtest/gtest.h>

#include <cmath>

#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect030.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect031.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect032.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect033.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect034.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;
using qeltest::EffectArgs;
using qeltest::ReadPlaced;

namespace {

using Effect030 = qeltest::EffectFixture;
using Effect031 = qeltest::EffectFixture;
using Effect032 = qeltest::EffectFixture;
using Effect033 = qeltest::EffectFixture;
using Effect034 = qeltest::EffectFixture;

// Elapsed 25 shows frame 11 (sheet B, cell 5), the next frame 0 (sheet
// A, cell 0); 12 is never reached.
TEST_F(Effect030, LoopsWithoutReachingTwelve) {
    WritePicture("adv/effect/030/parts01.png", 512, 512);
    WritePicture("adv/effect/030/parts02.png", 512, 512);
    CLayerDrawEffect030 e;
    e.Init();
    std::vector<int> frames;
    for (int u = 1; u <= 60; ++u) {
        const auto placed = ReadPlaced(Frame(e));
        ASSERT_EQ(placed.size(), 1u) << u;
        frames.push_back(e.GetFrame());
        if (u == 25) {
            EXPECT_EQ(e.GetFrame(), 11);
            EXPECT_EQ(placed[0].left, 256);
            EXPECT_EQ(placed[0].top, 340);
        }
        if (u == 26) {
            EXPECT_EQ(e.GetFrame(), 0);
        }
    }
    for (int f : frames) EXPECT_LT(f, 12);
}

// Blank rows at counters 14-19 and 28-29; nothing from 46 on.
TEST_F(Effect031, BlankRowsAndTheEnd) {
    WritePicture("adv/effect/031/parts01.png", 1024, 1024);
    WritePicture("adv/effect/031/parts02.png", 512, 512);
    WritePicture("adv/effect/031/parts03.png", 512, 512);
    CLayerDrawEffect031 e;
    e.Init();
    for (int counter = 1; counter <= 60; ++counter) {
        const bool blank = (counter >= 14 && counter <= 19) || counter == 28 || counter == 29 ||
                           counter >= 46;
        EXPECT_EQ(Frame(e).empty(), blank) << counter;
    }
}

TEST_F(Effect031, Restore) {
    WritePicture("adv/effect/031/parts01.png", 1024, 1024);
    WritePicture("adv/effect/031/parts02.png", 512, 512);
    WritePicture("adv/effect/031/parts03.png", 512, 512);
    EXPECT_EQ(qeltest::ExpectRestoredFrame(*driver, device, 31, {}, 41), 1u);
}

// The bars rest on their targets from frame 9.
TEST_F(Effect032, BarsRestFromFrameNine) {
    WritePicture("adv/effect/032/parts01.png", 256, 256);
    CLayerDrawEffect032 e;
    e.Init();
    std::vector<qeltest::Placed> p;
    for (int f = 1; f <= 8; ++f) p = ReadPlaced(Frame(e));
    EXPECT_NE(p[1].x, 340.0f);
    for (int f = 9; f <= 12; ++f) {
        p = ReadPlaced(Frame(e));
        ASSERT_EQ(p.size(), 3u);
        EXPECT_EQ(p[1].x, 340.0f);
        EXPECT_EQ(p[1].y, 235.0f);
        EXPECT_EQ(p[2].x, 320.0f);
        EXPECT_EQ(p[2].y, 222.0f);
    }
}

// A point leaves state 0 on its 65th update; 11, 12 and 15 close in on
// the eye, the others fly straight at the viewer.
TEST_F(Effect033, PointsFlattenThenStreakAway) {
    CLayerDrawEffect033 e;
    e.Init();
    for (int u = 0; u < 64; ++u) e.Update();
    EXPECT_EQ(e.GetPoint(0).state, 0);
    e.Update();
    EXPECT_EQ(e.GetPoint(0).state, 1);
    for (int u = 0; u < 15; ++u) e.Update();
    EXPECT_EQ(e.GetPoint(0).state, 2);
    const D3DXVECTOR3 eye{320.5f, 239, -415.69217f};
    auto distance = [&](int i) {
        const auto& p = e.GetPoint(i).position;
        return std::hypot(p.x - eye.x, p.y - eye.y);
    };
    const float aimedBefore = distance(11), straightBefore = distance(0);
    const float x0 = e.GetPoint(0).position.x;
    for (int u = 0; u < 8; ++u) e.Update();
    EXPECT_LT(distance(11), aimedBefore);
    EXPECT_LT(distance(12), aimedBefore + 20);
    EXPECT_FLOAT_EQ(distance(0), straightBefore);
    EXPECT_FLOAT_EQ(e.GetPoint(0).position.x, x0);
    EXPECT_LT(e.GetPoint(0).position.z, -360);
}

TEST_F(Effect033, Restore) {
    WritePicture("adv/effect/033/Parts01.png", 256, 256);
    EXPECT_EQ(qeltest::ExpectRestoredFrame(*driver, device, 33, {}, 70), 27u);
}

class Effect034Rows : public qeltest::EffectFixture {
protected:
    void SetUp() override {
        EffectFixture::SetUp();
        WritePicture("adv/effect/034/Parts01.png", 256, 16);
    }
    static Effect034Params Rain(int rate) {
        return {{-400, 500, 400, 500, 0, 0}, 10000, 20000, {0, 0, 1}, 0, -90, -90, rate};
    }
};

// Preset 1 spawns 60 a frame and holds 50 frames' worth after warm-up.
TEST_F(Effect034Rows, Effect034_Preset1) {
    CLayerDrawEffect034 e;
    e.Init(1);
    EXPECT_EQ(e.GetStreaks().size(), 20u * 60);
    for (int i = 0; i < 60; ++i) e.Update();
    EXPECT_EQ(e.GetStreaks().size(), 51u * 60);  // lives 50, removed on the 51st
    CLayerDrawEffect034 other;
    other.Init(7);  // no preset: no streaks
    EXPECT_TRUE(other.GetStreaks().empty());
}

// Rate -3: one streak on counters 0, 3, 6, ...; equal direction ends give
// every streak the same direction.
TEST_F(Effect034Rows, NegativeRateAndOneDirection) {
    CLayerDrawEffect034 e;
    e.Init(Rain(-3));
    EXPECT_EQ(e.GetStreaks().size(), 7u);  // counters 0, 3, ..., 18
    const auto& first = e.GetStreaks().front();
    for (const auto& k : e.GetStreaks()) {
        EXPECT_NEAR(k.p[3].x - k.p[2].x, first.p[3].x - first.p[2].x, 1e-4);
        EXPECT_NEAR(k.p[3].x - k.p[2].x, 0, 0.01);  // straight down
        EXPECT_NEAR(k.p[3].y - k.p[2].y, -100, 0.01);
    }
}

// Reversed ranges are reported once, when the effect is made, and then
// used in order.
TEST_F(Effect034Rows, ReversedRangesReportOnce) {
    CLayerDrawEffect034 e;
    Effect034Params p = Rain(5);
    p.box[0] = 400;
    p.box[2] = -400;
    e.Init(p);
    EXPECT_EQ(boxes.Count(), 1);
    for (int i = 0; i < 30; ++i) e.Update();
    EXPECT_EQ(boxes.Count(), 1);
    for (const auto& k : e.GetStreaks()) {
        EXPECT_GE(k.p[2].x, -400);
        EXPECT_LT(k.p[2].x, 400);
    }
}

// A zero axis is no rotation: the same draw as axis (0, 0, 1) at angle 0,
// with no NaN in the world.
TEST_F(Effect034Rows, ZeroAxisMeansNoRotation) {
    Effect034Params zero = Rain(4), z = Rain(4);
    zero.axis = {0, 0, 0};
    zero.angleDegrees = 30;
    RandSeed(5);
    CLayerDrawEffect034 a;
    a.Init(zero);
    RandSeed(5);
    CLayerDrawEffect034 b;
    b.Init(z);
    driver->draws.clear();
    a.Draw(device);
    b.Draw(device);
    ASSERT_EQ(driver->draws.size(), 2u);
    EXPECT_EQ(driver->draws[0].vertices, driver->draws[1].vertices);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_FALSE(std::isnan(driver->draws[0].world(r, c)));
            EXPECT_EQ(driver->draws[0].world(r, c), driver->draws[1].world(r, c));
        }
}

// A huge rate stops at the live cap, logged once, also in the warm-up.
TEST_F(Effect034Rows, LiveCapHoldsDuringWarmUp) {
    qeltest::LogCapture log;
    CLayerDrawEffect034 e;
    e.Init(Rain(5000));
    EXPECT_EQ(static_cast<int>(e.GetStreaks().size()), LayerEffect::kLiveItemCap);
    e.Update();
    EXPECT_LE(static_cast<int>(e.GetStreaks().size()), LayerEffect::kLiveItemCap);
    EXPECT_EQ(log.Count(SJIS("線が多すぎます")), 1);
}

// Without the picture nothing is spawned or drawn.
TEST_F(Effect034, MissingPictureDrawsNothing) {
    CLayerDrawEffect034 e;
    e.Init(1);
    EXPECT_TRUE(e.GetStreaks().empty());
    EXPECT_TRUE(Frame(e).empty());
}

TEST_F(Effect034Rows, Restore) {
    for (auto args : {std::initializer_list<int>{0}, std::initializer_list<int>{1}})
        EXPECT_EQ(qeltest::ExpectRestoredFrame(*driver, device, 34, args, 3), 1u);
    EXPECT_EQ(qeltest::ExpectRestoredFrame(
                  *driver, device, 34,
                  {-300, -100, 300, 100, -50, 50, 1000, 3000, 1, 1, 0, 25, 10, 30, 3}, 3),
              1u);
}

// 2 to 14 values report 17; one takes a preset.
TEST_F(Effect034Rows, FactoryCounts) {
    for (int count = 2; count <= 14; ++count) {
        CDataTag args;
        for (int i = 0; i < count; ++i) args.AddInt(0);
        const int before = boxes.Count();
        EXPECT_EQ(LayerEffect::MakeEffect(34, args), nullptr);
        EXPECT_EQ(boxes.Count(), before + 1);
        EXPECT_NE(boxes.LastText().find(SJIS("17個必要です EffectNo=34")), std::string::npos);
    }
    auto preset = LayerEffect::MakeEffect(34, EffectArgs({1}));
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(static_cast<CLayerDrawEffect034&>(*preset).GetStreaks().size(), 1200u);
}

}  // namespace
