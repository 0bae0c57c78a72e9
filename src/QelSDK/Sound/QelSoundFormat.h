#pragma once
// The PCM layout of a sound or of the sound device.

namespace QelSDK {

struct SOUNDFORMAT {
    int rate;  // samples per second per channel
    int bits;  // bits per sample
    int channels;
};

}  // namespace QelSDK
