// Effects 016 and 017: the growing banner; the sliding picture and strobe.
#include <gtest/gtest.h>

#include <cmath>

#include "EffectFixture.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect016.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect017.h"

using namespace QelSDK;

namespace {

using Effect016 = qeltest::EffectFixture;
using Effect017 = qeltest::EffectFixture;

// The banner stays at 0.17 until f = 20, reaches full size at f = 26; the
// swelling cell (its own origin 31, 31) shows from f = 30 to 50 only.
TEST_F(Effect016, BannerGrowsAndTheCellSwells) {
    WritePicture("adv/effect/016/Parts01.png", 256, 256);
    CLayerDrawEffect016 e;
    e.Init();
    for (int f = 0; f < 90; ++f) {
        auto draws = Frame(e);
        const float g = f < 21 ? 0.17f : f == 21 ? 0.23f : f >= 26 ? 1.0f : -1.0f;
        int swelling = 0;
        for (const auto& d : draws) {
            // The swelling cell alone is scaled unevenly.
            if (std::fabs(std::fabs(d.world(0, 0)) - std::fabs(d.world(1, 1))) > 1e-3f) {
                ++swelling;
                continue;
            }
            if (g > 0) {
                EXPECT_NEAR(d.world(0, 0), g, 1e-4) << f;
            }
        }
        EXPECT_EQ(swelling, f >= 30 && f <= 50 ? 1 : 0) << f;
        if (f >= 80) {
            EXPECT_TRUE(draws.empty()) << f;  // every table has run out
        }
    }
    EXPECT_EQ(device.GetBlendMode(), 0);
}

// The white half screen every frame, the picture sliding from x = 640 to
// 578 while it zooms to 1.23 over 120 frames, and a strobe of 0, 128, 255,
// 128 by the counter that never stops.
TEST_F(Effect017, SlideZoomAndStrobe) {
    WritePicture("adv/event/01/01_012_02.bmp", 640, 480);
    CLayerDrawEffect017 e;
    e.Init();
    for (int counter = 1; counter <= 1000; ++counter) {
        auto draws = Frame(e);
        auto rects = OfKind(draws, "DrawRect2D");
        ASSERT_EQ(rects.size(), 2u) << counter;
        EXPECT_EQ(AlphaOf(rects[0]), 255);
        const int strobe[4] = {0, 128, 255, 128};
        EXPECT_EQ(AlphaOf(rects[1]), strobe[counter % 4]) << counter;
        auto placed = OfKind(draws, "DrawPrimitiveUP");
        ASSERT_EQ(placed.size(), 1u);  // no gradient picture here
        if (counter == 1 || counter >= 120) {
            const float x = counter == 1 ? 640.0f - 62.0f / 120 : 578.0f;
            const float s = counter == 1 ? 1.0f + 0.23f / 120 : 1.23f;
            EXPECT_NEAR(placed[0].world(3, 0), x - 0.5f, 1e-3) << counter;
            EXPECT_NEAR(placed[0].world(0, 0), s, 1e-5) << counter;
        }
    }
    EXPECT_EQ(device.GetBlendMode(), 0);
}

}  // namespace
