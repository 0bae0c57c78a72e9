/*
 * Adds an animated look and a stack of looks to the mouse. SetCursor stores the number and chooses
 * its animation, Update moves the mouse and the animation on and matches the system cursor to the
 * pointer's place, and Draw puts the current sprite at the pointer. Push and pop both go through
 * SetCursor, so a restored look has its animation chosen anew.
 */
#include "QelSDK/Graphic/QelMouseCursor.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Input/QelMouseDriver.h"

namespace QelSDK {

int CMouseCursor::Load(const std::string& path) {
    // The stack is emptied even when the load then fails; cursor_ keeps its number.
    ClearStack();
    return sprite_.Load(path) == 0 ? 0 : 1;
}

void CMouseCursor::SetCursor(int number) {
    AssertReport(QEL_HERE, number < -1, SJIS("負数を指定する場合は-1を指定すること %d"), number);
    if (number < 0) {
        cursor_ = -1;
        return;
    }
    if (sprite_.IsLoaded()) sprite_.SetAnimation(number);
    cursor_ = number;
}

void CMouseCursor::PushCursor(int number) {
    stack_.push_back(cursor_);
    SetCursor(number);
}

void CMouseCursor::PopCursor() {
    if (stack_.empty()) return;
    const int number = stack_.back();
    stack_.pop_back();
    SetCursor(number);
}

void CMouseCursor::Update() {
    CMouse::Update();
    if (sprite_.IsLoaded()) sprite_.NextFrame();
    const std::shared_ptr<IMouseDriver>& driver = MouseDriver();
    if (!driver) return;
    const bool inside = IsInScreen();
    const bool visible = driver->IsSystemCursorVisible();
    // The driver is called only when the state has to change, not in every frame.
    if (inside && visible) {
        driver->HideSystemCursor();
    } else if (!inside && !visible) {
        driver->ShowSystemCursor();
    }
}

void CMouseCursor::Draw(CRenderDevice& device) {
    if (cursor_ == -1 || !IsInScreen() || !sprite_.IsLoaded()) return;
    device.DrawSprite2D(D3DXVECTOR2{static_cast<float>(GetX()), static_cast<float>(GetY())},
                        sprite_.GetCurrentSprite(), 255);
}

}  // namespace QelSDK
