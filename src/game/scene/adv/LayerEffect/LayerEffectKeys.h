#pragma once
// The timing pieces the later effects share: key lists given to a track in
// one line, the looping track, the ping-pong fade, and shake values.
//
// Typical use in an effect:
//   Init:   LayerEffect::SetKeys(alpha_, {{0, 20}, {255, 32}, {0, 14}});
//   Update: alpha_.Step();                   // a key list, played once
//           LayerEffect::StepLooping(glow_);  // played over and over
//           LayerEffect::StepPingPong(fade_); // swings between its ends
//           shake_.Roll(10, 10);             // fresh offsets every frame
//   Draw:   if (alpha_.GetValue() != 0) draw at shake_.At(x, y) with it.

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "CKeyTrack.h"
#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Graphic/QelD3DXMath.h"

namespace LayerEffect {

// A key list (value, frames): the first segment runs from 0 to the first
// key's value, each later one from the value reached to the next key's.
template <class T>
void SetKeys(CKeyTrack<T>& track, std::initializer_list<typename CKeyTrack<T>::Key> keys) {
    track.SetKeys(keys.begin(), static_cast<int>(keys.size()));
}

// A looping track: stepped, and restarted at its first frame once it has
// ended, so the list plays again from 0.
template <class T>
void StepLooping(CKeyTrack<T>& track) {
    if (track.IsEnd())
        track.Seek(0);
    else
        track.Step();
}

// A linear value still on its way: it has frames and has not used them up.
// The effects call the opposite "run out".
template <class T>
bool Running(const QelSDK::CLinearValue<T>& value) {
    return value.frames != 0 && value.elapsed < value.frames;
}

// A ping-pong fade: counts up while running, else swaps its ends and
// starts again, so it swings between them for as long as it is stepped.
template <class T>
void StepPingPong(QelSDK::CLinearValue<T>& fade) {
    if (Running(fade)) {
        ++fade.elapsed;
        return;
    }
    std::swap(fade.start, fade.target);
    fade.elapsed = 0;
}

// A frame counter that stops short of overflowing on very long layers.
inline void CountFrame(int& counter) {
    if (counter < INT_MAX) ++counter;
}

// Shake values: fresh random offsets stored as floats; z stays 0 unless
// an effect sets it.
struct Shake {
    float x = 0, y = 0, z = 0;

    // x := RandRange (-rx, rx), then y := RandRange (-ry, ry).
    void Roll(int rx, int ry) {
        x = static_cast<float>(QelSDK::RandRange(-rx, rx));
        y = static_cast<float>(QelSDK::RandRange(-ry, ry));
    }
    void Clear() { x = y = z = 0; }
    // A position moved by the shake.
    QelSDK::D3DXVECTOR3 At(float px, float py, float pz = 0) const {
        return {px + x, py + y, pz + z};
    }
};

}  // namespace LayerEffect
