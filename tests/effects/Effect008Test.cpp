// Effects 008 and 009: the fire scenes.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect008.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect009.h"

using namespace QelSDK;

namespace {

using Effect008 = qeltest::EffectFixture;
using Effect009 = qeltest::EffectFixture;

// Single-precision steps: a tiny positive speed after 320 updates, turned
// negative by the 321st, which clamps it and turns the acceleration.
TEST_F(Effect008, EmberZeroTurnsOnUpdate321) {
    CLayerDrawEffect008 e;
    e.Init();
    for (int i = 0; i < 320; ++i) e.Update();
    EXPECT_GT(e.GetEmber(0).speedY, 0.0f);
    EXPECT_FLOAT_EQ(e.GetEmber(0).accelY, -0.002f);
    e.Update();
    EXPECT_EQ(e.GetEmber(0).speedY, 0.0f);
    EXPECT_FLOAT_EQ(e.GetEmber(0).accelY, 0.002f);
}

struct EmberRow {
    int ember;
    int cycle;  // updates from one start to the next
    int restartTimer;
};

class Effect008Embers : public qeltest::EffectFixture,
                        public ::testing::WithParamInterface<EmberRow> {};

TEST_P(Effect008Embers, RestartAfterTheTimer) {
    const EmberRow r = GetParam();
    CLayerDrawEffect008 e;
    e.Init();
    const D3DXVECTOR3 start = e.GetEmber(r.ember).position;
    for (int i = 0; i < r.cycle - 1; ++i) e.Update();
    EXPECT_EQ(e.GetEmber(r.ember).timer, 0);
    e.Update();
    EXPECT_EQ(e.GetEmber(r.ember).timer, r.restartTimer);
    EXPECT_EQ(e.GetEmber(r.ember).position.x, start.x);
    EXPECT_EQ(e.GetEmber(r.ember).position.y, start.y);
}

INSTANTIATE_TEST_SUITE_P(Effect008, Effect008Embers,
                         ::testing::Values(EmberRow{0, 641, 640}, EmberRow{1, 427, 426},
                                           EmberRow{2, 201, 200}));

// Without its files only the haze is drawn: additive, in screen space,
// transparent at the top and opaque orange at the bottom.
TEST_F(Effect008, HazeIsAScreenRectangle) {
    CLayerDrawEffect008 e;
    e.Init();
    auto draws = Frame(e);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].kind, "DrawRect2D");
    EXPECT_EQ(draws[0].Vertex<VERTEX_XYZRHW_DIFFUSE>(0).color, 0x00F26522u);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(device.GetBlendMode(), 0);
}

TEST_F(Effect008, PicturesFillTheScreen) {
    WritePicture("adv/effect/008_009/BG02.bmp", 256, 192);
    WritePicture("adv/effect/008_009/BG01.png", 512, 384);
    WritePicture("adv/effect/008_009/Fire.png", 512, 512);
    CLayerDrawEffect008 e;
    e.Init();
    auto draws = Frame(e);
    ASSERT_EQ(draws.size(), 4u);  // background, foreground, fire, haze
    EXPECT_FLOAT_EQ(draws[0].world(0, 0), 2.5f);
    EXPECT_FLOAT_EQ(draws[1].world(0, 0), 1.25f);
}

TEST_F(Effect009, BackgroundSideAndHaze) {
    WritePicture("adv/effect/008_009/BG02.bmp", 256, 192);
    WritePicture("adv/effect/008_009/009_Parts01.png", 448, 480);
    CLayerDrawEffect009 e;
    e.Init();
    auto draws = Frame(e);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FLOAT_EQ(draws[1].world(3, 0), 128.0f - 0.5f);
    EXPECT_FLOAT_EQ(draws[1].world(3, 1), 480.0f + 0.5f);
    const auto& haze = draws[2];
    EXPECT_EQ(haze.kind, "DrawRect2D");
    EXPECT_EQ(boxes.Count(), 0);
}

}  // namespace
