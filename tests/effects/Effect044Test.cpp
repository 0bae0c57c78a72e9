// Effects 044 to 046.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect044.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect045.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect046.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;
using qeltest::EffectArgs;
using qeltest::ReadPlaced;

namespace {

class Effect044 : public qeltest::EffectFixture {
protected:
    void Pictures() {
        for (const char* n : {"bg01", "bg02", "bg11", "bg12"})
            WritePicture(std::string("adv/effect/044/") + n + ".png", 512, 512);
        WritePicture("adv/effect/青火花.png", 64, 64);
        WritePicture("adv/effect/汎用青Oグラデ.png", 256, 256);
        WritePicture("adv/effect/黄火花.png", 64, 64);
        WritePicture("adv/effect/汎用黄グラデ.png", 256, 256);
    }
};
using Effect045 = qeltest::EffectFixture;
using Effect046 = qeltest::EffectFixture;

// Set 2 starts its counter at 12 (first background frame 4) and its burst
// on its fifth update; the background stops at the end frame.
TEST_F(Effect044, SetTwoStartsAtTwelve) {
    Pictures();
    CLayerDrawEffect044 e;
    e.Init(2, 0);
    EXPECT_EQ(e.GetFrame(), 12);
    EXPECT_EQ(e.GetEndFrame(), 20);
    const auto first = ReadPlaced(Frame(e));  // counter 13: entry 6 = frame 4
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].left, 170);
    EXPECT_EQ(first[0].top, 130);
    for (int u = 2; u <= 3; ++u) EXPECT_EQ(Frame(e).size(), 1u) << u;
    EXPECT_GT(Frame(e).size(), 1u);  // counter 16 reached: the burst as made is drawn
    const auto before = e.GetFrame();
    EXPECT_EQ(before, 16);
    Frame(e);  // the fifth update is the burst's first
    for (int u = 6; u <= 8; ++u) Frame(e);
    for (const auto& p : ReadPlaced(Frame(e))) EXPECT_NE(p.left, 170);  // counter 21: no bg
}

// A set outside 0-4 makes no burst and draws nothing; another colour is
// reported and loads no background.
TEST_F(Effect044, UnknownSetOrColour) {
    Pictures();
    for (int set : {5, -1}) {
        CLayerDrawEffect044 e;
        e.Init(set, 0);
        EXPECT_EQ(e.GetBurstCount(), 0);
        EXPECT_EQ(e.GetFrame(), 0);
        EXPECT_EQ(e.GetEndFrame(), 0);
        for (int f = 0; f < 20; ++f) EXPECT_TRUE(Frame(e).empty());
    }
    CLayerDrawEffect044 e;
    e.Init(1, 2);
    EXPECT_NE(boxes.LastText().find(SJIS("指定した色はありません 2")), std::string::npos);
    for (int f = 0; f < 8; ++f)
        for (const auto& p : ReadPlaced(Frame(e))) EXPECT_FALSE(p.textured && p.right - p.left == 160);
}

TEST_F(Effect044, Restore) {
    Pictures();
    for (int set = 0; set < 5; ++set)
        for (int colour : {0, 1}) qeltest::ExpectRestoredFrame(*driver, device, 44, {set, colour}, 20);
}

// Pattern 3 without a duration lasts 10 frames; pattern 6 or -1 draws
// nothing; a duration runs exactly that long.
TEST_F(Effect045, PatternsAndDurations) {
    WritePicture("adv/effect/045/Parts01.png", 512, 512);
    struct Case {
        int pattern, duration, frames;
    } cases[] = {{3, 0, 10}, {0, 0, 20}, {2, 0, 10}, {5, 0, 20}, {1, 7, 7}, {6, 0, 0}, {-1, 0, 0}, {0, -5, 0}};
    for (const Case& c : cases) {
        CLayerDrawEffect045 e;
        e.Init(c.pattern, c.duration);
        int drawn = 0;
        for (int f = 0; f < 40; ++f) drawn += !Frame(e).empty();
        // Drawn while elapsed is below the duration: updates 1 .. d - 1.
        EXPECT_EQ(drawn, c.frames > 0 ? c.frames - 1 : 0) << c.pattern << " " << c.duration;
        EXPECT_EQ(device.GetBlendMode(), 0);
    }
}

// With one value the factory gives (a0, 0); without any it reports 4.
TEST_F(Effect045, FactoryVariants) {
    EXPECT_EQ(LayerEffect::MakeEffect(45, EffectArgs({})), nullptr);
    EXPECT_NE(boxes.LastText().find(SJIS("4個必要です EffectNo=45")), std::string::npos);
    auto e = LayerEffect::MakeEffect(45, EffectArgs({3}));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(static_cast<CLayerDrawEffect045&>(*e).GetChannel().frames, 10);
}

TEST_F(Effect045, Restore) {
    WritePicture("adv/effect/045/Parts01.png", 512, 512);
    for (int pattern = 0; pattern < 6; ++pattern)
        for (int duration : {0, 15})
            EXPECT_EQ(qeltest::ExpectRestoredFrame(*driver, device, 45, {pattern, duration}, 4), 3u);
}

// Beam 0 on the first frame; each beam 25 frames; nothing after 65.
TEST_F(Effect046, BeamsTwentyFiveFramesEach) {
    WritePicture("adv/effect/046/Parts01.png", 256, 256);
    WritePicture("adv/effect/汎用黄グラデ.png", 256, 256);
    CLayerDrawEffect046 e;
    e.Init();
    int beam0 = 0, beam1 = 0, last = 0;
    for (int f = 1; f <= 90; ++f) {
        const auto draws = Frame(e);
        if (!draws.empty()) last = f;
        for (const auto& d : draws)
            if (d.primitiveCount == 4 && d.world(3, 0) == 320 - 0.5f && d.world(3, 1) == 240.5f)
                ++beam0;
            else if (d.primitiveCount == 4 && d.world(3, 0) == 190 - 0.5f)
                ++beam1;
        if (f == 1) {
            ASSERT_EQ(draws.size(), 1u);
            EXPECT_EQ(draws[0].primitiveCount, 4);
        }
    }
    // 10 frames flying, 15 fading; beam 0 starts with the first update, so
    // its resting first state is never drawn.
    EXPECT_EQ(beam1, 25);
    EXPECT_EQ(beam0, 24);
    EXPECT_EQ(last, 65);
    EXPECT_EQ(device.GetBlendMode(), 0);
}

TEST_F(Effect046, MissingPictureDrawsNoBeam) {
    CLayerDrawEffect046 e;
    e.Init();
    for (int f = 1; f <= 70; ++f) EXPECT_TRUE(Frame(e).empty());
}

TEST_F(Effect046, Restore) {
    WritePicture("adv/effect/046/Parts01.png", 256, 256);
    WritePicture("adv/effect/汎用黄グラデ.png", 256, 256);
    EXPECT_GE(qeltest::ExpectRestoredFrame(*driver, device, 46, {}, 15), 3u);
}

}  // namespace
