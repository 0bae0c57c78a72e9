// Effects 060 to 063: the fog band, the snow and dust particles, the
// turned streak field and the noise picture.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect060.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect061.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect062.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect063.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;
using qeltest::EffectArgs;
using qeltest::ReadPlaced;
using qeltest::RecordedDraw;

namespace {

class Effect06x : public qeltest::EffectFixture {
protected:
    void WritePictures() {
        WritePicture("adv/effect/060/kiri001.png", 256, 256);
        WritePicture("adv/effect/060/kiri002.png", 256, 128);
        WritePicture("adv/effect/061/parts01.png", 32, 32);
        WritePicture("adv/effect/034/Parts01.png", 64, 16);
        WritePicture("adv/effect/063/Parts01.bmp", 1024, 1024);
    }
    // Makes n through the factory; the effect, or null after a report.
    std::shared_ptr<CLayerDrawEffectBase> Make(int n, std::initializer_list<int> args) {
        return LayerEffect::MakeEffect(n, EffectArgs(args));
    }
    // The first draw's alpha after one frame of a factory-made effect.
    int FirstAlpha(int n, std::initializer_list<int> args) {
        auto e = Make(n, args);
        if (!e) return -1;
        const auto draws = Frame(*e);
        return draws.empty() ? -1 : AlphaOf(draws[0]);
    }
};

using Effect060 = Effect06x;
using Effect061 = Effect06x;
using Effect062 = Effect06x;
using Effect063 = Effect06x;

bool Finite(const RecordedDraw& d) {
    for (int i = 0; i < d.VertexCount(); ++i) {
        const auto& v = d.Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(i);
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    }
    return true;
}

struct RowCase {
    int n;
    std::initializer_list<int> args;
    int printed;  // the count the report prints, 0: made without a report
};

TEST_F(Effect06x, FactoryRows) {
    WritePictures();
    const RowCase cases[] = {
        {60, {}, 4},
        {60, {0}, 0},
        {60, {1, 50}, 0},
        {61, {}, 15},
        {61, {0}, 0},
        {61, {0, 0, 0, 0, 0}, 15},
        {61, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 15},
        {61, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {61, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {62, {}, 17},
        {62, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 17},
        {62, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {63, {}, 0},
        {63, {7}, 0},
        {63, {7, 9}, 0},
    };
    for (const RowCase& c : cases) {
        const int before = boxes.Count();
        auto e = Make(c.n, c.args);
        if (c.printed == 0) {
            EXPECT_NE(e, nullptr) << c.n;
            EXPECT_EQ(boxes.Count(), before) << c.n << " " << boxes.LastText();
            continue;
        }
        EXPECT_EQ(e, nullptr) << c.n;
        ASSERT_EQ(boxes.Count(), before + 1) << c.n;
        char text[96];
        std::snprintf(text, sizeof text, SJIS("引数が足りません %d個必要です EffectNo=%d"),
                      c.printed, c.n);
        EXPECT_NE(boxes.LastText().find(text), std::string::npos) << c.n;
    }
    EXPECT_FALSE(LayerEffect::SetsOwnView(60));
    EXPECT_TRUE(LayerEffect::SkipsSnapshot(60));
    EXPECT_TRUE(LayerEffect::SkipsSnapshot(61));
    EXPECT_FALSE(LayerEffect::SkipsSnapshot(62));
}

// Percents are clamped before they become a byte: 101 is not 1.
TEST_F(Effect06x, PercentOpacities) {
    WritePictures();
    const struct {
        std::initializer_list<int> args;
        int alpha;
    } cases[] = {{{0}, 255},      {{0, 100}, 255}, {{0, 50}, 127},
                 {{0, 101}, 255}, {{1, 650}, 255}, {{0, -5}, 0}};
    for (const auto& c : cases) EXPECT_EQ(FirstAlpha(60, c.args), c.alpha);
    // 061's thirteenth value, on a particle already faded in.
    for (const auto& c : {std::pair{50, 127}, {101, 255}, {100, 255}}) {
        auto e = Make(61, {0, 800, 640, 0, 0, 0, 0, -90, 1000, -1, 0, 100, c.first});
        ASSERT_NE(e, nullptr);
        const auto draws = Frame(*e);
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(AlphaOf(draws[0]), c.second) << c.first;
    }
}

// The band starts at count 1920 of 3400 (about -723), two copies 1280
// apart, and jumps back after the last count.
TEST_F(Effect060, ScrollStartsPartWayAndWraps) {
    WritePictures();
    CLayerDrawEffect060 e;
    e.Init(0, 255);
    EXPECT_NEAR(e.GetScroll(), -1280.0f * 1920 / 3400, 0.01f);
    const auto placed = ReadPlaced(Frame(e));
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NEAR(placed[0].x, -1280.0f * 1921 / 3400, 0.01f);
    EXPECT_NEAR(placed[1].x - placed[0].x, 1280.0f, 0.01f);
    EXPECT_NEAR(placed[0].y, 240.0f, 0.01f);
    EXPECT_FLOAT_EQ(placed[0].sx, 5.0f);
    EXPECT_FLOAT_EQ(placed[0].sy, 1.88f);
    EXPECT_EQ(placed[0].right, 256);
    for (int i = 1921; i < 3399; ++i) e.Update();
    EXPECT_EQ(e.GetCycles(), 0);
    e.Update();
    EXPECT_EQ(e.GetCycles(), 1);
    EXPECT_FLOAT_EQ(e.GetScroll(), 0.0f);
}

TEST_F(Effect060, UnknownColourReportsAndScrolls) {
    WritePictures();
    CLayerDrawEffect060 e;
    const int before = boxes.Count();
    e.Init(2, 255);
    ASSERT_EQ(boxes.Count(), before + 1);
    char text[64];
    std::snprintf(text, sizeof text, SJIS("霧の色の指定が不明です %d"), 2);
    EXPECT_NE(boxes.LastText().find(text), std::string::npos);
    EXPECT_TRUE(Frame(e).empty());
    EXPECT_LT(e.GetScroll(), -1280.0f * 1920 / 3400);  // it still drifts
}

TEST_F(Effect060, Restore) {
    WritePictures();
    EXPECT_EQ(qeltest::ExpectRestoredFrame(*driver, device, 60, {1, 80}, 30), 2u);
}

using Shower = LayerEffect::ShowerParams;

Shower Snow(int rate, int warmUp) {
    return {0, 800, 640, 0, 0, 0, 1.0f, -1.5707964f, 0.5f, rate, 0, warmUp};
}

TEST_F(Effect061, PositiveRateOrNoPreRunStartsEmpty) {
    WritePictures();
    for (const auto& p : {Snow(3, 1000), Snow(-10, 0), Snow(0, 1000)}) {
        CLayerDrawEffect061 e;
        e.Init(p);
        EXPECT_TRUE(e.GetParticles().empty()) << p.rate << " " << p.warmUp;
    }
    CLayerDrawEffect061 e;
    e.Init(Snow(-10, -1));  // a negative pre-run is 600 frames
    EXPECT_EQ(e.GetParticles().size(), 60u);
}

// Pre-run particles already carried below the bottom are not kept, and
// the rest are where their age put them.
TEST_F(Effect061, PreRunDropsParticlesBelowTheBox) {
    WritePictures();
    CLayerDrawEffect061 e;
    Shower p = Snow(-10, 1000);
    p.lowerY = 500;  // 300 below the spawn line: about 300 frames of fall
    e.Init(p);
    ASSERT_FALSE(e.GetParticles().empty());
    EXPECT_LT(e.GetParticles().size(), 100u);
    for (const auto& q : e.GetParticles()) EXPECT_GE(q.position.y, 500.0f);
}

struct PresetCase {
    int preset;
    float zMin, zMax;
    int opacity;
};

TEST_F(Effect061, Presets) {
    WritePictures();
    const PresetCase cases[] = {{0, 0, 200, 255},    {1, 300, 500, 255}, {2, -200, -200, 255},
                                {10, 200, 200, 102}, {11, 0, 0, 204},    {12, 0, 0, 255}};
    for (const PresetCase& c : cases) {
        CLayerDrawEffect061 e;
        e.Init(c.preset);
        EXPECT_EQ(e.GetOpacity(), c.opacity) << c.preset;
        ASSERT_FALSE(e.GetParticles().empty()) << c.preset;
        for (const auto& q : e.GetParticles()) {
            EXPECT_GE(q.position.z, c.zMin) << c.preset;
            EXPECT_LE(q.position.z, c.zMax) << c.preset;
        }
    }
    CLayerDrawEffect061 none;
    none.Init(3);
    for (int i = 0; i < 100; ++i) none.Update();
    EXPECT_TRUE(none.GetParticles().empty());
    EXPECT_TRUE(Frame(none).empty());
}

// Particles fade in over 60 frames, fall, fade out over 60 once below the
// box and are then removed.
TEST_F(Effect061, FadeInMoveFadeOut) {
    WritePictures();
    CLayerDrawEffect061 e;
    e.Init(Shower{0, 100, 640, 0, 0, 0, 1.0f, -1.5707964f, 0.5f, -1000, 0, 0});
    e.Update();  // frame 0: one particle
    ASSERT_EQ(e.GetParticles().size(), 1u);
    EXPECT_EQ(e.GetParticles()[0].state, 0);
    for (int i = 0; i < 60; ++i) e.Update();
    EXPECT_EQ(e.GetParticles()[0].state, 1);
    EXPECT_EQ(e.GetParticles()[0].alpha.GetValue(), 255);
    int falling = 0;
    while (e.GetParticles()[0].state == 1 && falling < 200) {
        e.Update();
        ++falling;
    }
    ASSERT_EQ(e.GetParticles().size(), 1u);
    EXPECT_EQ(e.GetParticles()[0].state, 2);
    EXPECT_LT(e.GetParticles()[0].position.y, 0.0f);  // left below the bottom
    EXPECT_GT(e.GetParticles()[0].position.y, -1.01f);
    int updates = 0;
    while (!e.GetParticles().empty() && updates < 100) {
        e.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 61);  // the shower removes it on the update after alpha 0
}

// A huge pre-run tries at most the cap's youngest ages; positive rates
// and particles that never leave stop at the cap, logged once.
TEST_F(Effect061, LiveParticlesAreCapped) {
    WritePictures();
    qeltest::LogCapture log;
    CLayerDrawEffect061 e;
    Shower p = Snow(-1, INT_MAX);
    p.speed = 0;  // never leaves: every age is kept
    e.Init(p);
    ASSERT_EQ(e.GetParticles().size(), static_cast<std::size_t>(LayerEffect::kLiveItemCap));
    int fadingIn = 0;
    for (const auto& q : e.GetParticles()) fadingIn += q.state == 0;
    EXPECT_EQ(fadingIn, 59);  // ages 1-59 of the youngest 20,000
    CLayerDrawEffect061 flood;
    flood.Init(Shower{0, 800, 640, -100000, 0, 0, 0.0f, 0.0f, 0.5f, 30000, 0, 0});
    for (int i = 0; i < 3; ++i) flood.Update();
    EXPECT_EQ(flood.GetParticles().size(), static_cast<std::size_t>(LayerEffect::kLiveItemCap));
    // Once for the pre-run that tried only the youngest, once for the flood.
    EXPECT_EQ(log.Count(SJIS("パーティクルが多すぎます")), 2);
    CLayerDrawEffect061 minRate;
    Shower q = Snow(INT_MIN, 1000);
    q.speed = 0;
    minRate.Init(q);  // |rate| beyond an int: one age
    EXPECT_EQ(minRate.GetParticles().size(), 1u);
}

TEST_F(Effect061, OtherModesMakeNothing) {
    WritePictures();
    CLayerDrawEffect061 e;
    Shower p = Snow(5, 0);
    p.mode = 2;
    e.Init(p);
    EXPECT_TRUE(Frame(e).empty());
    EXPECT_TRUE(e.GetParticles().empty());
}

TEST_F(Effect061, MissingPictureDrawsNothing) {
    CLayerDrawEffect061 bare;
    bare.Init(0);
    EXPECT_FALSE(bare.GetParticles().empty());
    EXPECT_TRUE(Frame(bare).empty());
}

// Mode 1 moves in z and leaves at the near or far plane.
TEST_F(Effect061, ModeOneMovesInDepth) {
    WritePictures();
    CLayerDrawEffect061 e;
    e.Init(Shower{0, 400, 640, 0, 0, 100, 2.0f, 1.5707964f, 0.5f, -1000, 1, 0});
    e.Update();
    ASSERT_EQ(e.GetParticles().size(), 1u);
    const auto& q = e.GetParticles()[0];
    EXPECT_NEAR(q.position.z, 100.0f, 0.01f);  // positive speed: the far plane
    EXPECT_NEAR(q.velocity.z, 2.0f, 0.01f);
    e.Update();
    EXPECT_EQ(e.GetParticles()[0].state, 0);
}

TEST_F(Effect061, Restore) {
    WritePictures();
    for (int preset : {0, 12})
        EXPECT_EQ(qeltest::ExpectRestoredFrame(*driver, device, 61, {preset}, 20), 1u) << preset;
}

Effect062Params Streaks(int rate, int direction) {
    return {{0, 100, 640, 480, 0, 0}, 1000, 2000, {0, 0, 1}, 0, direction, direction + 1, rate};
}

TEST_F(Effect062, FirstDrawShowsTwentyUpdates) {
    WritePictures();
    CLayerDrawEffect062 e;
    e.Init(Streaks(1, 90));  // upwards: none leaves
    EXPECT_EQ(e.GetStreaks().size(), 20u);
    driver->draws.clear();
    e.Draw(device);
    ASSERT_EQ(driver->draws.size(), 1u);
    EXPECT_EQ(driver->draws[0].VertexCount(), 120u);
}

// A streak goes once its corner A is below y = 0.
TEST_F(Effect062, StreaksLeaveBelowTheBottom) {
    WritePictures();
    CLayerDrawEffect062 e;
    e.Init({{0, 100, 640, 101, 0, 0}, 1000, 1001, {0, 0, 1}, 0, -90, -89, -1000});
    ASSERT_EQ(e.GetStreaks().size(), 1u);
    for (int i = 0; i < 120 && !e.GetStreaks().empty(); ++i) {
        EXPECT_GE(e.GetStreaks()[0].p[0].y + 1.01f, 0.0f);
        e.Update();
    }
    EXPECT_TRUE(e.GetStreaks().empty());
}

// A zero axis means no rotation: finite vertices, the identity world.
TEST_F(Effect062, ZeroAxisIsNoRotation) {
    WritePictures();
    Effect062Params p = Streaks(2, 45);
    p.axis = {0, 0, 0};
    p.angleDegrees = 30;
    CLayerDrawEffect062 e;
    e.Init(p);
    const auto draws = Frame(e);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(Finite(draws[0]));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(std::memcmp(&draws[0].world, &identity, sizeof identity), 0);
}

TEST_F(Effect062, LiveStreaksAreCapped) {
    WritePictures();
    qeltest::LogCapture log;
    CLayerDrawEffect062 e;
    e.Init(Streaks(5000, 90));  // upward streaks never leave
    EXPECT_EQ(e.GetStreaks().size(), static_cast<std::size_t>(LayerEffect::kLiveItemCap));
    EXPECT_EQ(log.Count(SJIS("線が多すぎます")), 1);
}

// The box is kept as floats: INT_MAX becomes 2^31, which is read back as
// INT_MAX (not as a wrapped INT_MIN that reversed the range at every spawn).
TEST_F(Effect062, BoxEdgeAtIntMax) {
    WritePictures();
    Effect062Params p = Streaks(3, 90);
    p.box[2] = INT_MAX;
    CLayerDrawEffect062 e;
    e.Init(p);
    ASSERT_EQ(e.GetStreaks().size(), 60u);
    EXPECT_EQ(boxes.Count(), 0);
    for (const auto& k : e.GetStreaks()) EXPECT_GE(k.p[2].x, 0.0f);
}

TEST_F(Effect062, NoStreaksWithoutThePicture) {
    CLayerDrawEffect062 bare;
    bare.Init(Streaks(5, 90));
    EXPECT_TRUE(bare.GetStreaks().empty());
    EXPECT_TRUE(Frame(bare).empty());
}

// Without the picture no streak is added: a huge rate must not loop
// through every try of Init's twenty updates.
TEST_F(Effect062, NoPictureAtAHugeRateEndsAtOnce) {
    CLayerDrawEffect062 bare;
    bare.Init(Streaks(INT_MAX, 90));
    bare.Update();
    EXPECT_TRUE(bare.GetStreaks().empty());
}

TEST_F(Effect062, Restore) {
    WritePictures();
    EXPECT_EQ(
        qeltest::ExpectRestoredFrame(
            *driver, device, 62, {0, 0, 640, 480, 0, 0, 2000, 4000, 0, 1, 1, 20, 0, 180, 3}, 25),
        1u);
}

struct FadeCase {
    std::initializer_list<int> args;
    int frame;  // the frame drawn
    int alpha;
};

// Two values take frames 0 (the second opacity at once); frames above a
// byte run the whole fade; negative frames are at once.
TEST_F(Effect063, OpacityFades) {
    WritePictures();
    const FadeCase cases[] = {
        {{}, 1, 255},
        {{80}, 1, 80},
        {{10, 200}, 1, 200},
        {{0, 255, 256}, 128, 127},
        {{0, 255, 256}, 255, 254},
        {{0, 255, 256}, 256, 255},
        {{0, 250, 1000}, 500, 125},
        {{0, 250, 1000}, 999, 249},
        {{0, 250, 1000}, 1000, 250},
        {{0, 200, -5}, 1, 200},
        {{300, 20, 0}, 1, 20},
    };
    for (const FadeCase& c : cases) {
        auto e = Make(63, c.args);
        ASSERT_NE(e, nullptr);
        std::vector<RecordedDraw> draws;
        for (int f = 0; f < c.frame; ++f) draws = Frame(*e);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(AlphaOf(draws[0]), c.alpha) << c.frame;
    }
}

// A different 640 x 480 window of the noise every frame, inside the
// picture, drawn from the top-left corner.
TEST_F(Effect063, WindowMoves) {
    WritePictures();
    CLayerDrawEffect063 e;
    e.Init(255, 255, 0);
    int moved = 0, lastX = -1;
    for (int f = 0; f < 30; ++f) {
        const auto placed = ReadPlaced(Frame(e));
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_GE(placed[0].left, 0);
        EXPECT_LE(placed[0].left, 384);
        EXPECT_GE(placed[0].top, 0);
        EXPECT_LE(placed[0].top, 544);
        EXPECT_EQ(placed[0].right - placed[0].left, 640);
        EXPECT_EQ(placed[0].bottom - placed[0].top, 480);
        EXPECT_NEAR(placed[0].x, 0.0f, 0.01f);
        EXPECT_NEAR(placed[0].y, 480.0f, 0.01f);
        moved += placed[0].left != lastX;
        lastX = placed[0].left;
    }
    EXPECT_GT(moved, 25);
}

TEST_F(Effect063, Restore) {
    WritePictures();
    EXPECT_EQ(qeltest::ExpectRestoredFrame(*driver, device, 63, {0, 255, 300}, 40), 1u);
}

}  // namespace
