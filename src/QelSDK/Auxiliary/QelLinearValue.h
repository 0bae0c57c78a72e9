#pragma once
// A value that moves in a straight line from its start to its target over a
// number of frames; fades, cameras, layers, windows and effects run on it.
// Its owner advances it once per update.

namespace QelSDK {

template <class T>
struct CLinearValue {
    T start{};
    T target{};
    int frames = 0;   // 0: no change, the value is the target
    int elapsed = 0;  // frames advanced so far

    // The target when the change is over (or there is none), the start
    // before it began, else the point on the line, computed from the lower
    // of the two ends (so the integer forms round down).
    T GetValue() const;

    // One frame on, until the end.
    void Step() {
        if (frames != 0 && elapsed < frames) ++elapsed;
    }

    // A new change from where the value stands now.
    void SetTarget(T newTarget, int newFrames) {
        start = GetValue();
        target = newTarget;
        frames = newFrames;
        elapsed = 0;
    }
};

template <>
float CLinearValue<float>::GetValue() const;
template <>
int CLinearValue<int>::GetValue() const;
// Bytes: fades of 255 frames or fewer; longer ones take the same straight
// line over their whole length.
template <>
unsigned char CLinearValue<unsigned char>::GetValue() const;

}  // namespace QelSDK
