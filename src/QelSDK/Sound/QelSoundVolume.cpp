#include "QelSDK/Sound/QelSoundVolume.h"

#include <cmath>

namespace QelSDK {

int VolumeToHundredths(int volume) {
    // A negative volume would have no logarithm; it is as silent as 0.
    if (volume <= 0) return kHundredthsSilent;
    // In float throughout, so that 1000 gives exactly -2000.
    float level = 2000.0f * std::log10(static_cast<float>(volume) * 0.0001f);
    int hundredths = static_cast<int>(level);
    return hundredths <= kHundredthsSilent ? kHundredthsSilent : hundredths;
}

int HundredthsToVolume(int hundredths) {
    if (hundredths == 0) return kVolumeFull;
    double exponent = static_cast<double>(hundredths) * static_cast<double>(0.0005f);
    return static_cast<int>(std::pow(10.0, exponent) * kVolumeFull);
}

}  // namespace QelSDK
