// The shared timing pieces: key lists, looping tracks, ping-pong fades and
// shake values.
#include <gtest/gtest.h>

#include <vector>

#include "QelSDK/Auxiliary/QelRandom.h"
#include "scene/adv/LayerEffect/LayerEffectKeys.h"

using namespace QelSDK;

namespace {

std::vector<int> Play(CByteKeyTrack& track, int updates, bool looping) {
    std::vector<int> values;
    for (int i = 0; i < updates; ++i) {
        if (looping)
            LayerEffect::StepLooping(track);
        else
            track.Step();
        values.push_back(track.GetValue());
    }
    return values;
}

// A key list starts from 0, each key from the value reached; after the last
// key the value stays.
TEST(LayerEffectKeys, KeyListPlaysOnceAndRests) {
    CByteKeyTrack t;
    LayerEffect::SetKeys(t, {{100, 2}, {100, 2}, {0, 2}});
    EXPECT_EQ(Play(t, 8, false), (std::vector<int>{50, 100, 100, 100, 50, 0, 0, 0}));
    EXPECT_TRUE(t.IsEnd());
}

// A looping track restarts once at its end: the update that finds it ended
// seeks to 0 (value 0 again) and the list plays over.
TEST(LayerEffectKeys, LoopingTrackRestartsAtItsEnd) {
    CByteKeyTrack t;
    LayerEffect::SetKeys(t, {{255, 1}, {0, 2}});
    const auto v = Play(t, 8, true);
    EXPECT_EQ(v, (std::vector<int>{255, 127, 0, 0, 255, 127, 0, 0}));
}

// A looping track of keys of 0 frames only must not stall or run away.
TEST(LayerEffectKeys, LoopingTrackOfZeroFrameKeysStaysPut) {
    CByteKeyTrack t;
    LayerEffect::SetKeys(t, {{200, 0}});
    for (int i = 0; i < 5; ++i) LayerEffect::StepLooping(t);
    EXPECT_EQ(t.GetValue(), 200);
    CByteKeyTrack empty;
    LayerEffect::StepLooping(empty);
    EXPECT_EQ(empty.GetValue(), 0);
}

// 51 to 0 in 6-frame ramps: down, swap, up, swap...
TEST(LayerEffectKeys, PingPongFadeSwingsBetweenItsEnds) {
    CLinearValue<unsigned char> f{51, 0, 6, 0};
    std::vector<int> v;
    for (int i = 0; i < 14; ++i) {
        LayerEffect::StepPingPong(f);
        v.push_back(f.GetValue());
    }
    // Six steps to 0, the seventh swaps (back at 0, the new start), six up.
    EXPECT_EQ(v[5], 0);
    EXPECT_EQ(f.start, 51);
    EXPECT_EQ(v[6], 0);
    EXPECT_EQ(v[12], 51);
    EXPECT_EQ(v[13], 51);  // swapped again: at the start of the way down
    EXPECT_EQ(f.target, 0);
}

TEST(LayerEffectKeys, RunningNeedsFramesLeft) {
    EXPECT_FALSE(LayerEffect::Running(CLinearValue<int>{0, 5, 0, 0}));
    EXPECT_TRUE(LayerEffect::Running(CLinearValue<int>{0, 5, 3, 2}));
    EXPECT_FALSE(LayerEffect::Running(CLinearValue<int>{0, 5, 3, 3}));
}

// Shake values are the two draws in order, inside their ranges.
TEST(LayerEffectKeys, ShakeRollsBothAxesInRange) {
    RandSeed(7);
    const int x0 = RandRange(-10, 10), y0 = RandRange(-3, 3);
    RandSeed(7);
    LayerEffect::Shake s;
    s.Roll(10, 3);
    EXPECT_EQ(s.x, static_cast<float>(x0));
    EXPECT_EQ(s.y, static_cast<float>(y0));
    EXPECT_EQ(s.z, 0.0f);
    for (int i = 0; i < 200; ++i) {
        s.Roll(7, 7);
        ASSERT_GE(s.x, -7.0f);
        ASSERT_LE(s.x, 7.0f);
    }
    const auto p = s.At(320, 240);
    EXPECT_EQ(p.x, 320 + s.x);
}

}  // namespace
