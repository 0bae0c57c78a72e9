// Effect 024: the tilted scene with panels, cloth, cloak, face and bands.
#include <gtest/gtest.h>

#include <cmath>

#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect024.h"

using namespace QelSDK;

namespace {

class Effect024 : public qeltest::EffectFixture {
protected:
    void Pictures() {
        WritePicture("adv/effect/024/顔.png", 128, 256);
        WritePicture("adv/effect/024/ヒラヒラ.png", 800, 800);
        WritePicture("adv/effect/024/ヒラヒラマスク.png", 800, 800);
        WritePicture("adv/effect/024/ワッカ.png", 240, 240);
        WritePicture("adv/effect/024/マント.png", 422, 360);
        WritePicture("adv/effect/024/テ.png", 256, 32);
        WritePicture("adv/effect/024/テ２.png", 256, 32);
    }
    static int Bands(const std::vector<qeltest::RecordedDraw>& draws) {
        int n = 0;
        for (const auto& d : draws)
            if (d.kind == "DrawPrimitiveUP" && d.primitiveCount != 2) ++n;
        return n;
    }
};

// Frame 1: cloth, cloth mask, the two panels, cloak piece 0 and the face;
// band 0 joins at counter 10, the others at 30, 40 and 50.
TEST_F(Effect024, PartsJoinOnTheirFrames) {
    Pictures();
    CLayerDrawEffect024 e;
    e.Init();
    const auto first = Frame(e);
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(Bands(first), 0);
    EXPECT_EQ(first[2].texture, nullptr);  // the black panels
    EXPECT_EQ(first[3].texture, nullptr);
    EXPECT_EQ(qeltest::ReadPlaced(first[4]).right, 100);  // cloak piece 0
    int bands = 0;
    for (int f = 2; f <= 55; ++f) {
        bands = Bands(Frame(e));
        if (f == 9) {
            EXPECT_EQ(bands, 0);
        }
        if (f == 10) {
            EXPECT_EQ(bands, 1);
        }
        if (f == 30) {
            EXPECT_EQ(bands, 2);
        }
        if (f == 40) {
            EXPECT_EQ(bands, 3);
        }
    }
    EXPECT_EQ(bands, 4);
}

// The half band until the update that finds the spin count at exactly 30,
// the full band from then on.
TEST_F(Effect024, BandTurnsFullOnSpinCountThirty) {
    Pictures();
    CLayerDrawEffect024 e;
    e.Init();
    for (int f = 1; f <= 10; ++f) e.Update();  // band 0's first spin step
    EXPECT_EQ(e.GetBand(0).spin.elapsed, 1);
    for (int i = 0; i < 29; ++i) e.Update();
    EXPECT_EQ(e.GetBand(0).spin.elapsed, 30);
    EXPECT_EQ(e.GetBand(0).mode, 0);
    e.Update();
    EXPECT_EQ(e.GetBand(0).mode, 1);
    EXPECT_EQ(e.GetBand(0).half.size(), 64u);
    EXPECT_EQ(e.GetBand(0).full.size(), 130u);
    driver->draws.clear();
    e.Draw(device);
    EXPECT_EQ(driver->draws.back().primitiveCount, 62);  // band 1: still half
    EXPECT_EQ(driver->cullMode, CULLMODE_NONE);
}

// z comes truncated from the depth value (-200 towards -100 over 25).
TEST_F(Effect024, DepthIsTruncated) {
    Pictures();
    CLayerDrawEffect024 e;
    e.Init();
    for (int f = 1; f <= 30; ++f) {
        const auto placed = qeltest::ReadPlaced(Frame(e));
        const float z = placed[0].z;
        EXPECT_EQ(z, std::trunc(z)) << f;
        if (f == 1) {
            EXPECT_EQ(z, -196.0f);
        }  // -196.0 exactly
        if (f == 2) {
            EXPECT_EQ(z, -192.0f);
        }
    }
}

// A opens 30 → 40 → 90 → 100 → 140 degrees, B 10 → 0 → -50 → -60 → -100,
// each after a 4-frame hold; in state 4 a panel is gone.
TEST_F(Effect024, PanelsSwingOpenInSteps) {
    CLayerDrawEffect024 e;
    e.Init();
    for (int i = 0; i < 4 + 1 + 5; ++i) e.Update();
    EXPECT_NEAR(e.GetPanel(0).angle.GetValue(), 40 * 0.017453292f, 1e-5);
    EXPECT_NEAR(e.GetPanel(1).angle.GetValue(), 0.0f, 1e-5);
    for (int i = 0; i < 100; ++i) e.Update();
    EXPECT_EQ(e.GetPanel(0).state, 4);
    EXPECT_NEAR(e.GetPanel(0).angle.GetValue(), 140 * 0.017453292f, 1e-4);
    EXPECT_NEAR(e.GetPanel(1).angle.GetValue(), -100 * 0.017453292f, 1e-4);
    EXPECT_EQ(Frame(e).size(), 0u);  // no pictures, panels gone
}

// Without band pictures no band is built or drawn.
TEST_F(Effect024, MissingBandPicturesDrawNoBand) {
    CLayerDrawEffect024 e;
    e.Init();
    int bands = 0;
    for (int f = 1; f <= 60; ++f) bands += Bands(Frame(e));
    EXPECT_EQ(bands, 0);
    EXPECT_TRUE(e.GetBand(0).half.empty());
}

TEST_F(Effect024, Restore) {
    Pictures();
    EXPECT_GE(qeltest::ExpectRestoredFrame(*driver, device, 24, {}, 55), 8u);
}

}  // namespace
