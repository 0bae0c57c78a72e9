// Effects 070 to 073.
#include <gtest/gtest.h>

#include <climits>

#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect070.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect071.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect072.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect073.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;
using LayerEffect::ShowerParams;
using qeltest::EffectArgs;
using qeltest::ReadPlaced;

namespace {

using Effect070 = qeltest::EffectFixture;
using Effect072 = qeltest::EffectFixture;
using Effect073 = qeltest::EffectFixture;

class Effect071 : public qeltest::EffectFixture {
protected:
    void Picture() { WritePicture("adv/effect/071/parts01.png", 32, 32); }
    // A falling shower through a tall box, mode 0, no warm-up.
    static ShowerParams Box(int rate, int warmUp = 0, int mode = 0) {
        ShowerParams p{0, 500, 640, -100000, 0, 0, 1, -1.5707964f, 1, rate, mode, warmUp};
        return p;
    }
};

// n 0 and 1 show the colour every frame, 4 about one frame in four; the
// channels are masked to their bytes.
TEST_F(Effect070, ChanceAndColour) {
    const struct {
        int n, lowest, highest;
    } rows[] = {{0, 400, 400}, {1, 400, 400}, {-3, 400, 400}, {4, 60, 140}};
    for (const auto& r : rows) {
        CLayerDrawEffect070 e;
        e.Init(1, 2, 3, 255, r.n);
        int shown = 0;
        for (int f = 0; f < 400; ++f) shown += OfKind(Frame(e), "DrawRect2D").size() == 1;
        EXPECT_GE(shown, r.lowest) << r.n;
        EXPECT_LE(shown, r.highest) << r.n;
    }
    CLayerDrawEffect070 e;
    e.Init(256, -1, 1, 128, 0);
    EXPECT_EQ(e.GetColour(), 0x8000FF01u);
    const auto rect = OfKind(Frame(e), "DrawRect2D");
    ASSERT_EQ(rect.size(), 1u);
    EXPECT_EQ(ReadPlaced(rect[0]).color, 0x8000FF01u);
    const auto& v0 = rect[0].Vertex<VERTEX_XYZRHW_DIFFUSE>(0);
    const auto& v3 = rect[0].Vertex<VERTEX_XYZRHW_DIFFUSE>(rect[0].VertexCount() - 1);
    EXPECT_NEAR(std::min(v0.x, v3.x), 0, 0.5f);  // the whole screen (half-pixel offset)
    EXPECT_NEAR(std::max(v0.x, v3.x), 640, 0.5f);
    EXPECT_NEAR(std::max(v0.y, v3.y), 480, 0.5f);
}

// Preset 2 warms up ages 1000, 760, 520, 280 and 40: only the last is
// still in the box, at z = -200.
TEST_F(Effect071, PresetTwoWarmUpKeepsTheLast) {
    Picture();
    CLayerDrawEffect071 e;
    e.InitPreset(2);
    const auto& list = e.GetShower().GetParticles();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(list[0].position.z, -200);
    EXPECT_NEAR(list[0].position.y, 500 - 40 * 1.6f, 0.5f);
    EXPECT_EQ(list[0].state, 0);
    EXPECT_EQ(list[0].alpha.elapsed, 40);
    for (int f = 0; f < 240; ++f) e.Update();
    for (const auto& q : e.GetShower().GetParticles()) EXPECT_FLOAT_EQ(q.position.z, -200);
    EXPECT_EQ(e.GetAlpha(), 255);
}

// A positive rate or no warm-up starts empty; preset numbers outside the
// table set nothing up; a mode other than 0 or 1 makes no particles.
TEST_F(Effect071, EmptyStarts) {
    Picture();
    CLayerDrawEffect071 a, b, c, d;
    a.Init(Box(3, 1000));
    b.Init(Box(-10, 0));
    EXPECT_TRUE(a.GetShower().GetParticles().empty());
    EXPECT_TRUE(b.GetShower().GetParticles().empty());
    a.Update();
    EXPECT_EQ(a.GetShower().GetParticles().size(), 3u);
    c.InitPreset(3);
    for (int f = 0; f < 30; ++f) EXPECT_TRUE(Frame(c).empty());
    d.Init(Box(5, -1, 2));
    for (int f = 0; f < 30; ++f) EXPECT_TRUE(Frame(d).empty());
}

// Particles fade in over 60 frames, fly, leave below the lower y and fade
// out over 60 frames; the draw is one additive list, the mode left at 1.
TEST_F(Effect071, LifeAndDraw) {
    Picture();
    CLayerDrawEffect071 e;
    ShowerParams p = Box(-1000);
    p.lowerY = 400;  // 100 frames of flight from y 500
    e.InitAlpha(p, 102);
    auto draws = Frame(e);  // frame 0 spawned one particle
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].VertexCount(), 6u);
    EXPECT_EQ(device.GetBlendMode(), 1);
    const auto& list = e.GetShower().GetParticles();
    for (int f = 1; f < 60; ++f) e.Update();
    EXPECT_EQ(list[0].state, 0);
    e.Update();
    EXPECT_EQ(list[0].state, 1);
    draws = Frame(e);
    EXPECT_EQ(AlphaOf(draws[0]), 255 * 102 / 255);
    int updates = 61;
    while (!list.empty() && list[0].state == 1 && updates < 300) {
        e.Update();
        ++updates;
    }
    EXPECT_EQ(list[0].state, 2);
    EXPECT_NEAR(updates, 101, 2);
    for (int f = 0; f < 60; ++f) e.Update();
    EXPECT_EQ(list.size(), 1u);
    e.Update();
    EXPECT_TRUE(list.empty());
    device.SetBlendMode(0);
    EXPECT_TRUE(Frame(e).empty());
    EXPECT_EQ(device.GetBlendMode(), 0);  // an empty list sets nothing
}

// Script numbers cannot make unbounded particles: a huge rate, particles
// that never leave, or a warm-up of two billion ages keep at most the
// cap (the youngest of the warm-up), logged once.
TEST_F(Effect071, LiveParticlesCapped) {
    Picture();
    qeltest::LogCapture log;
    CLayerDrawEffect071 big;
    big.Init(Box(INT_MAX));
    big.Update();
    big.Update();
    EXPECT_EQ(big.GetShower().GetParticles().size(),
              static_cast<std::size_t>(LayerEffect::kLiveItemCap));
    CLayerDrawEffect071 old;
    old.Init(Box(-1, INT_MAX));
    const auto& list = old.GetShower().GetParticles();
    ASSERT_EQ(list.size(), static_cast<std::size_t>(LayerEffect::kLiveItemCap));
    EXPECT_NEAR(list.back().position.y, 500 - 1, 0.01f);  // the youngest, age 1
    EXPECT_EQ(list.back().alpha.elapsed, 1);
    CLayerDrawEffect071 most;
    most.Init(Box(INT_MIN, 1000));
    EXPECT_EQ(most.GetShower().GetParticles().size(), 1u);
    EXPECT_EQ(log.Count(SJIS("パーティクルが多すぎます")), 2);  // once each for big and old
}

// Particles born below the lower edge are dropped at once: a huge rate
// never fills the list, yet a frame's tries stop at the cap.
TEST_F(Effect071, HugeRateBornOutsideTheBoxEndsTheFrame) {
    Picture();
    ShowerParams p = Box(INT_MAX);
    p.startY = -200000;  // below lowerY
    CLayerDrawEffect071 e;
    e.Init(p);
    for (int i = 0; i < 3; ++i) e.Update();
    EXPECT_TRUE(e.GetShower().GetParticles().empty());
}

TEST_F(Effect071, MissingPictureDrawsNothing) {
    CLayerDrawEffect071 e;
    e.InitPreset(0);
    EXPECT_FALSE(e.GetShower().GetParticles().empty());
    EXPECT_TRUE(Frame(e).empty());
}

// The rows: a preset, exactly twelve, thirteen with the alpha in percent
// (held to 0-100), other counts reported.
TEST_F(Effect071, FactoryForms) {
    Picture();
    auto twelve = LayerEffect::MakeEffect(
        71, EffectArgs({0, 500, 640, 0, 0, 100, 2000, -90, 500, -5, 0, 100}));
    ASSERT_NE(twelve, nullptr);
    const auto& t = static_cast<CLayerDrawEffect071&>(*twelve);
    EXPECT_FLOAT_EQ(t.GetShower().GetParams().speed, 2);
    EXPECT_NEAR(t.GetShower().GetParams().angle, -1.5707964f, 1e-6f);
    EXPECT_FLOAT_EQ(t.GetShower().GetParams().size, 0.5f);
    EXPECT_EQ(t.GetAlpha(), 255);
    EXPECT_EQ(t.GetShower().GetParticles().size(), 20u);  // ages 100, 95, ..., 5
    for (const auto& [percent, alpha] : {std::pair{50, 127}, {101, 255}, {-5, 0}, {100, 255}}) {
        auto e = LayerEffect::MakeEffect(
            71, EffectArgs({0, 500, 640, 0, 0, 100, 2000, -90, 500, -5, 0, 100, percent}));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(static_cast<CLayerDrawEffect071&>(*e).GetAlpha(), alpha) << percent;
    }
    const int before = boxes.Count();
    EXPECT_EQ(LayerEffect::MakeEffect(71, EffectArgs({1, 2, 3, 4, 5})), nullptr);
    EXPECT_EQ(boxes.Count(), before + 1);
    EXPECT_NE(boxes.LastText().find(SJIS("引数が足りません 15個必要です EffectNo=71")),
              std::string::npos);
}

TEST_F(Effect071, Restore) {
    Picture();
    for (int preset : {0, 1, 2, 10, 11, 12})
        qeltest::ExpectRestoredFrame(*driver, device, 71, {preset}, 30);
    qeltest::ExpectRestoredFrame(*driver, device, 71,
                                 {0, 500, 640, 0, 0, 100, 2000, -90, 500, 2, 1, 0, 80}, 30);
}

// A 100, B 0, 30 frames: down over 30 updates, clear twice, up over 30,
// opaque twice; one swing takes 62 frames.
TEST_F(Effect072, SwingOf62Frames) {
    CLayerDrawEffect072 e;
    e.Init(10, 20, 30, 100, 0, 30);
    std::vector<int> a;
    for (int f = 0; f < 124; ++f) {
        const auto rect = OfKind(Frame(e), "DrawRect2D");
        ASSERT_EQ(rect.size(), 1u);
        a.push_back(ReadPlaced(rect[0]).alpha);
    }
    EXPECT_EQ(ReadPlaced(OfKind(Frame(e), "DrawRect2D")[0]).color & 0xFFFFFFu, 0x0A141Eu);
    EXPECT_EQ(a[28], 8);
    EXPECT_EQ(a[29], 0);
    EXPECT_EQ(a[30], 0);
    EXPECT_EQ(a[31], 8);
    EXPECT_EQ(a[59], 246);
    EXPECT_EQ(a[60], 255);
    EXPECT_EQ(a[61], 255);
    EXPECT_EQ(a[62], 246);
    for (int f = 62; f < 124; ++f) EXPECT_EQ(a[f], a[f - 62]) << f;
}

// Percents are low bytes held to 100 (300 -> 44 -> 112, 650 -> 138 ->
// 255); frames of 256, 1000 or more run whole; 0 or negative alternate.
TEST_F(Effect072, PercentsAndFrames) {
    CLayerDrawEffect072 e;
    e.Init(0, 0, 0, 300, 650, 0);
    EXPECT_EQ(e.GetFade().start, 112);
    EXPECT_EQ(e.GetFade().target, 255);
    CLayerDrawEffect072 slow;
    slow.Init(0, 0, 0, 0, 100, 300);
    std::vector<int> a;
    for (int f = 0; f < 300; ++f) {
        slow.Update();
        a.push_back(slow.GetFade().GetValue());
    }
    EXPECT_EQ(a[149], 127);
    EXPECT_EQ(a[299], 255);
    EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
    CLayerDrawEffect072 quick;
    quick.Init(0, 0, 0, 100, 0, -4);
    std::vector<int> q;
    for (int f = 0; f < 4; ++f) {
        quick.Update();
        q.push_back(quick.GetFade().GetValue());
    }
    EXPECT_EQ(q, (std::vector<int>{255, 0, 255, 0}));
}

TEST_F(Effect073, LoopThenHold) {
    const char* names[] = {"55", "56", "57", "58"};
    int width = 512;
    for (const char* n : names)  // told apart by width
        WritePicture(std::string("adv/event/06/06_203_") + n + ".bmp", width++, 480);
    auto shown = [&](const CLayerDrawEffect073&) {
        const auto p = ReadPlaced(driver->draws);
        return p.size() == 1 ? static_cast<int>(p[0].texture->GetWidth()) - 512 : -1;
    };
    CLayerDrawEffect073 zero;
    zero.Init(0);
    driver->draws.clear();
    zero.Draw(device);
    EXPECT_EQ(shown(zero), 0);
    for (int f = 0; f < 20; ++f) {
        Frame(zero);
        EXPECT_EQ(shown(zero), 3) << f;
    }
    CLayerDrawEffect073 loop;
    loop.Init(-1);
    for (int f = 1; f < 40; ++f) {
        Frame(loop);
        EXPECT_EQ(shown(loop), (f % 8) / 2) << f;
    }
    const auto p = ReadPlaced(driver->draws)[0];
    EXPECT_FLOAT_EQ(p.x, 320);
    EXPECT_FLOAT_EQ(p.sx, 1.375f);
    EXPECT_EQ(p.right, 512);
    CLayerDrawEffect073 five;
    five.Init(5);
    for (int f = 1; f <= 5; ++f) EXPECT_EQ((Frame(five), shown(five)), (f % 8) / 2);
    EXPECT_EQ((Frame(five), shown(five)), 3);
}

TEST_F(Effect073, Restore) {
    WritePicture("adv/event/06/06_203_56.bmp", 512, 480);
    qeltest::ExpectRestoredFrame(*driver, device, 73, {-1}, 11);
    qeltest::ExpectRestoredFrame(*driver, device, 72, {1, 2, 3, 100, 0, 30}, 45);
    qeltest::ExpectRestoredFrame(*driver, device, 70, {1, 2, 3, 255, 3}, 17);
}

}  // namespace
