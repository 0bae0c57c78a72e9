#pragma once
// The frame-based mouse state the game reads: once per frame the mouse
// polls its driver and keeps per-button held-frame counts and release
// flags, the cursor in game-area pixels, its movement and the wheel.

#include <memory>
#include <vector>

#include "QelSDK/Input/QelButtonState.h"

namespace QelSDK {

class IInputDriver;
class IMouseDriver;

class CMouse {
public:
    CMouse() = default;
    virtual ~CMouse();
    CMouse(const CMouse&) = delete;
    CMouse& operator=(const CMouse&) = delete;

    // Creates and opens the mouse driver: 0, or 1 when it does not open.
    int Initialize(const std::shared_ptr<IInputDriver>& inputDriver);
    // Once per frame.
    void Update();

    // The client point where the game area begins; subtracted from the
    // cursor from the next update on.
    void SetOffset(int x, int y);

    int GetAxis(int index) const;
    int GetAxisDelta(int index) const;
    int GetX() const { return GetAxis(0); }
    int GetY() const { return GetAxis(1); }
    int GetMoveX() const { return GetAxisDelta(0); }
    int GetMoveY() const { return GetAxisDelta(1); }
    // The wheel's movement since the previous update, 120 per notch,
    // positive away from the user.
    int GetWheel() const { return GetAxisDelta(2); }

    bool IsButtonDown(int index) const;
    bool IsButtonPressed(int index) const;
    bool IsButtonReleased(int index) const;
    bool IsLeftDown() const { return IsButtonDown(0); }
    bool IsLeftPressed() const { return IsButtonPressed(0); }
    bool IsLeftReleased() const { return IsButtonReleased(0); }
    bool IsRightPressed() const { return IsButtonPressed(1); }

    // Whether the cursor lies inside the game area (0, 0)-(640, 480).
    bool IsInScreen() const;

protected:
    // The derived cursor reaches the system cursor's visibility here.
    const std::shared_ptr<IMouseDriver>& MouseDriver() const { return mouseDriver_; }

private:
    bool CheckAxis(int index) const;
    bool CheckButton(int index) const;

    std::vector<int> previousAxes_;
    std::vector<int> axes_;
    std::vector<BUTTONSTATE> buttons_;
    std::shared_ptr<IMouseDriver> mouseDriver_;
    int screenLeft_ = 0;
    int screenTop_ = 0;
    int screenRight_ = 640;
    int screenBottom_ = 480;
    int offsetX_ = 0;
    int offsetY_ = 0;
    std::shared_ptr<IInputDriver> inputDriver_;
    std::vector<bool> buttonBits_;  // the driver's button bits of the last poll
};

}  // namespace QelSDK
