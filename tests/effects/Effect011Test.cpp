// Effect 011: panels, then a zoom while the screen fades to white.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect011.h"

using namespace QelSDK;

namespace {

using Effect011 = qeltest::EffectFixture;

// Only the argument 1 mirrors: the swinging cell's first position
// (729.2, 324.8) becomes 640 - x.
TEST_F(Effect011, OnlyArgumentOneMirrors) {
    WritePicture("adv/effect/011/Parts01.png", 512, 512);
    const struct {
        int argument;
        float x;
    } rows[] = {{0, 729.2f}, {1, 640.0f - 729.2f}, {2, 729.2f}, {-1, 729.2f}};
    for (const auto& row : rows) {
        CLayerDrawEffect011 e;
        e.Init(row.argument);
        std::vector<qeltest::RecordedDraw> draws;
        for (int f = 0; f <= 3; ++f) draws = Frame(e);
        // f = 3: the swinging cell and the fading-in cell of table 7.
        ASSERT_EQ(draws.size(), 2u) << row.argument;
        EXPECT_NEAR(draws[0].world(3, 0), row.x - 0.5f, 1e-3) << row.argument;
    }
}

// The zoom and the white fade start when the counter reaches 40; the white
// rectangle is drawn from counter 40 on, starting at alpha 0.
TEST_F(Effect011, WhiteFadeStartsAtCounterForty) {
    CLayerDrawEffect011 e;
    e.Init(0);
    for (int counter = 1; counter <= 100; ++counter) {
        auto rects = OfKind(Frame(e), "DrawRect2D");
        if (counter < 40) {
            EXPECT_TRUE(rects.empty()) << counter;
            continue;
        }
        ASSERT_EQ(rects.size(), 1u) << counter;
        const int expected = counter >= 68 ? 255 : 255 * (counter - 40) / 28;
        EXPECT_EQ(AlphaOf(rects[0]), expected) << counter;
    }
    EXPECT_EQ(device.GetBlendMode(), 0);
}

// The zoomed cells grow from 4.05 to 4.05 x 5.16 over the 30 zoom frames.
TEST_F(Effect011, ZoomScalesTheLastPanels) {
    WritePicture("adv/effect/011/Parts01.png", 512, 512);
    CLayerDrawEffect011 e;
    e.Init(0);
    std::vector<qeltest::RecordedDraw> draws;
    for (int counter = 1; counter <= 40; ++counter) draws = Frame(e);
    ASSERT_FALSE(draws.empty());
    EXPECT_NEAR(draws[0].world(0, 0), 4.05f, 1e-4);
    for (int counter = 41; counter <= 80; ++counter) draws = Frame(e);
    EXPECT_NEAR(draws[0].world(0, 0), 4.05f * 5.16f, 1e-3);
}

}  // namespace
