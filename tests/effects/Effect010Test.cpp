// Effect 010: the fading strips.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect010.h"

using namespace QelSDK;

namespace {

using Effect010 = qeltest::EffectFixture;

// A fade segment lasts its length plus one update; strip 4's rhythm starts
// 8 (fade in), then 50 → 75 frames out, 42 → 63 frames in.
TEST_F(Effect010, SegmentsLastTheirLengthPlusOne) {
    CLayerDrawEffect010 e;
    e.Init();
    const auto& s = e.GetStrip(4);
    EXPECT_EQ(s.state, 2);
    EXPECT_EQ(s.fade.frames, 8);
    for (int i = 0; i < 8; ++i) e.Update();
    EXPECT_EQ(s.fade.GetValue(), 255);
    EXPECT_EQ(s.state, 2);
    e.Update();  // the ninth update starts the next segment
    EXPECT_EQ(s.state, 1);
    EXPECT_EQ(s.fade.frames, 75);
    for (int i = 0; i < 76; ++i) e.Update();
    EXPECT_EQ(s.state, 2);
    EXPECT_EQ(s.fade.frames, 63);
}

// After the last entry the list starts over with a fade-in over the first
// entry's frames (not multiplied).
TEST_F(Effect010, ListRestartsAfterItsLastEntry) {
    CLayerDrawEffect010 e;
    e.Init();
    const auto& s = e.GetStrip(6);  // 102 50 42 50 48 50 84 50 38 50 34
    int updates = 0;
    while (!(s.index == 0 && updates > 0 && s.fade.elapsed == 0) && updates < 5000) {
        e.Update();
        ++updates;
    }
    EXPECT_EQ(s.state, 2);
    ASSERT_LT(updates, 5000);
    EXPECT_EQ(s.fade.frames, 102);
    EXPECT_EQ(s.fade.start, 0);
    EXPECT_EQ(s.fade.target, 255);
}

TEST_F(Effect010, EightAdditiveQuadsTiltedWithinTenDegrees) {
    WritePicture("adv/effect/010/parts01.png", 256, 75);
    CLayerDrawEffect010 e;
    e.Init();
    auto draws = Frame(e);
    EXPECT_EQ(draws.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_GE(e.GetStrip(i).tilt, -10 * 0.017453292f);
        EXPECT_LT(e.GetStrip(i).tilt, 10 * 0.017453292f);
    }
    EXPECT_EQ(device.GetBlendMode(), 0);
}

}  // namespace
