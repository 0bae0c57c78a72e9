// Effects 040 to 043.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect040.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect041.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect042.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect043.h"

using namespace QelSDK;
using qeltest::ReadPlaced;

namespace {

class Effect040 : public qeltest::EffectFixture {
protected:
    void Pictures() {
        WritePicture("adv/effect/040/parts01.png", 512, 512);
        for (int i = 0; i < 4; ++i)
            WritePicture("adv/effect/040/hibana0" + std::to_string(i) + ".png", 400, 400);
        WritePicture("adv/effect/汎用青Oグラデ.png", 256, 256);
    }
};
class Effect041 : public qeltest::EffectFixture {
protected:
    void Pictures() {
        WritePicture("adv/effect/041/parts01.png", 512, 516);
        for (int i = 0; i < 5; ++i)
            WritePicture("adv/effect/bakuhu/0" + std::to_string(i) + ".png", 256, 256);
    }
};
using Effect042 = qeltest::EffectFixture;
class Effect043 : public qeltest::EffectFixture {
protected:
    void Pictures() {
        WritePicture("adv/effect/043/bg00_11.png", 512, 512);
        WritePicture("adv/effect/043/bg12_22.png", 512, 512);
        WritePicture("adv/effect/043/strip00_16.png", 512, 360);
        WritePicture("adv/effect/043/strip17_22.png", 256, 360);
    }
};

// Before frame 18: the figure in pose 0 and the blade at (0, 0) only (the
// background still transparent, glow and flash at 0).
TEST_F(Effect040, OpeningShowsFigureAndRestingBlade) {
    Pictures();
    CLayerDrawEffect040 e;
    e.Init();
    for (int f = 1; f <= 18; ++f) {
        const auto p = ReadPlaced(Frame(e));
        ASSERT_EQ(p.size(), 2u) << f;
        EXPECT_EQ(p[0].left, 0);
        EXPECT_EQ(p[0].top, 225);  // pose 0
        EXPECT_EQ(p[1].x, 0.0f);
        EXPECT_EQ(p[1].y, 0.0f);
    }
    EXPECT_EQ(e.GetGlow().GetValue(), 0);
    for (int f = 19; f <= 30; ++f) Frame(e);
    EXPECT_NE(e.GetPose(), 0);
    EXPECT_EQ(device.GetBlendMode(), 0);
}

// The flash track loops from frame 27: it comes back after its last key.
TEST_F(Effect040, FlashLoops) {
    CLayerDrawEffect040 e;
    e.Init();
    int peaks = 0;
    for (int f = 1; f <= 26 + 3 * 75; ++f) {
        e.Update();
        peaks += e.GetFlash().GetValue() == 255;
    }
    EXPECT_GT(peaks, 12);  // 6 frames at 255 per round
}

TEST_F(Effect040, Restore) {
    Pictures();
    EXPECT_GE(qeltest::ExpectRestoredFrame(*driver, device, 40, {}, 33), 5u);
}

// The light (additive, rotated) shows from frame 10 for about 8 frames;
// the dark-blue fade ends the effect: nothing from about frame 136.
TEST_F(Effect041, LightThenDarkFadeThenNothing) {
    Pictures();
    CLayerDrawEffect041 e;
    e.Init();
    int lightFrames = 0;
    int last = 0;
    for (int f = 1; f <= 160; ++f) {
        const auto draws = Frame(e);
        for (const auto& p : ReadPlaced(draws))
            if (p.textured && p.left == 192 && p.top == 256) ++lightFrames;
        if (!draws.empty()) last = f;
    }
    EXPECT_GE(lightFrames, 7);
    EXPECT_LE(lightFrames, 9);
    EXPECT_EQ(e.GetPhase(), 1);
    EXPECT_GE(last, 130);
    EXPECT_LE(last, 137);
    EXPECT_EQ(device.GetBlendMode(), 0);
    EXPECT_EQ(device.GetDrawMatrix().m[0][0], 1.0f);  // the blasts' scale is undone
}

// Blast 1's first puff shows its first blast frame on frame 26... the
// puffs draw under the size track's scale.
TEST_F(Effect041, BlastsRunFromTheirFrames) {
    Pictures();
    CLayerDrawEffect041 e;
    e.Init();
    for (int f = 1; f <= 26; ++f) Frame(e);
    int puffs = 0;
    for (int f = 27; f <= 30; ++f)
        for (const auto& d : Frame(e))
            if (d.texture && d.world(0, 0) != 0 && d.vertices.size() == 96 &&
                ReadPlaced(d).right == 256 && ReadPlaced(d).bottom == 256)
                ++puffs;
    EXPECT_GE(puffs, 4);
}

TEST_F(Effect041, Restore) {
    Pictures();
    EXPECT_GE(qeltest::ExpectRestoredFrame(*driver, device, 41, {}, 60), 6u);
}

// Each animation frame shows for two frames; 14 is followed by 0.
TEST_F(Effect042, FramesShowTwiceAndWrapAfterFourteen) {
    CLayerDrawEffect042 e;
    e.Init();
    std::vector<int> k;
    for (int f = 0; f < 32; ++f) {
        e.Update();
        k.push_back(e.GetAnimationFrame());
    }
    EXPECT_EQ(k[0], 0);  // elapsed 1
    EXPECT_EQ(k[1], 1);
    EXPECT_EQ(k[27], 14);
    EXPECT_EQ(k[28], 14);
    EXPECT_EQ(k[29], 0);  // elapsed wrapped to 0
    for (int v : k) EXPECT_LT(v, 15);
}

TEST_F(Effect042, Restore) {
    WritePicture("adv/effect/042/parts01.png", 512, 512);
    WritePicture("adv/effect/042/parts02.png", 512, 512);
    EXPECT_EQ(qeltest::ExpectRestoredFrame(*driver, device, 42, {}, 13), 4u);
}

// Mode 1: 76 to 0 over 8 frames, then the flicker between 0 and 76; mode 0
// is always opaque; another mode never shows the strip.
TEST_F(Effect043, StripAlphaByMode) {
    Pictures();
    CLayerDrawEffect043 flicker;
    flicker.Init(1);
    std::vector<int> a;
    for (int f = 0; f < 8; ++f) {
        flicker.Update();
        a.push_back(flicker.GetAlpha().GetValue());
    }
    EXPECT_EQ(a.front(), 66);
    EXPECT_EQ(a.back(), 0);
    bool lit = false;
    for (int f = 0; f < 400; ++f) {
        flicker.Update();
        const int v = flicker.GetAlpha().GetValue();
        ASSERT_LE(v, 76);
        lit = lit || v == 76;
    }
    EXPECT_TRUE(lit);
    CLayerDrawEffect043 steady, hidden;
    steady.Init(0);
    hidden.Init(4);
    for (int f = 0; f < 30; ++f) {
        const auto s = ReadPlaced(Frame(steady));
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[1].alpha, 255);
        EXPECT_EQ(Frame(hidden).size(), 1u);  // the background only
    }
}

TEST_F(Effect043, Restore) {
    Pictures();
    for (int mode : {0, 1}) EXPECT_EQ(qeltest::ExpectRestoredFrame(*driver, device, 43, {mode}, 3), 2u);
}

}  // namespace
