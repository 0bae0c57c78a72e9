#pragma once
// The frame-based keyboard state the game reads: once per frame the
// keyboard polls its driver and keeps per-key held-frame counts and
// release flags, and moves the characters typed since the last frame into
// this frame's typed text (Shift-JIS bytes).

#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Input/QelButtonState.h"

namespace QelSDK {

class IInputDriver;
class IKeybordDriver;
class ICharCodeDriver;

class CKeybord {
public:
    CKeybord() = default;
    ~CKeybord();
    CKeybord(const CKeybord&) = delete;
    CKeybord& operator=(const CKeybord&) = delete;

    // Creates and opens the keyboard and character drivers: 0, 1 when the
    // keyboard driver does not open, 2 when the character driver does not.
    int Initialize(const std::shared_ptr<IInputDriver>& inputDriver);
    // Once per frame.
    void Update();

    // Appends one character byte to the text typed before the next update.
    void OnChar(int code);

    // Key codes are virtual keys; only the low byte is used.
    bool IsKeyDown(unsigned key) const;
    bool IsKeyPressed(unsigned key) const;
    bool IsKeyReleased(unsigned key) const;
    // True on the first frame of a hold, then from `delay` frames on every
    // `interval` frames (interval 10, delay 30: frames 1, 30, 40, 50 ...).
    bool IsKeyRepeat(unsigned key, unsigned interval, unsigned delay) const;

    // The characters typed before the last update; empty when none.
    const std::string& GetTypedText() const { return typedText_; }

private:
    const BUTTONSTATE* KeyOf(unsigned key) const;

    std::vector<BUTTONSTATE> keys_;
    std::shared_ptr<IKeybordDriver> keybordDriver_;
    std::shared_ptr<IInputDriver> inputDriver_;
    std::shared_ptr<ICharCodeDriver> charCodeDriver_;
    std::string typedText_;
    std::string pendingText_;
    std::vector<bool> keyBits_;  // the driver's key bits of the last poll
};

}  // namespace QelSDK
