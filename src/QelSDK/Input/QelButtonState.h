#pragma once
// The frame-based state of one mouse button or key.

namespace QelSDK {

struct BUTTONSTATE {
    int frames = 0;         // consecutive updates that found it down; 1 in the first
    bool released = false;  // set by the first update that finds it up again

    // One update's rule: held frames count up; an update that finds the
    // button up records whether it had been down, then counts from zero.
    void Update(bool down) {
        if (down) {
            ++frames;
        } else {
            released = frames != 0;
            frames = 0;
        }
    }
};

}  // namespace QelSDK
