// The linear volume and its hundredths of a decibel.
#include <gtest/gtest.h>

#include "QelSDK/Sound/QelSoundVolume.h"

using namespace QelSDK;

namespace {

// Pins both conversions: 10000 is full volume, a volume v gives 2000 * log10(v / 10000) cut toward
// zero, and 0 or less gives the floor of -10000.
TEST(SoundVolume, LinearVolumesBecomeHundredthsOfADecibel) {
    struct Case {
        int volume, hundredths;
    };
    for (Case c : {Case{0, -10000}, Case{1, -8000}, Case{100, -4000}, Case{1000, -2000},
                   Case{5000, -602}, Case{10000, 0}, Case{12000, 158}, Case{-5, -10000}})
        EXPECT_EQ(VolumeToHundredths(c.volume), c.hundredths) << c.volume;
}

TEST(SoundVolume, HundredthsReadBackThroughTheSinglePrecisionFactor) {
    struct Case {
        int volume, readBack;
    };
    // 100 becomes -4000, whose float factor falls just under 0.01, so truncation gives 99.
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{100, 99}, Case{1000, 999}, Case{5000, 5000},
                   Case{10000, 10000}})
        EXPECT_EQ(HundredthsToVolume(VolumeToHundredths(c.volume)), c.readBack) << c.volume;
}

}  // namespace
