#include "QelSDK/Input/QelMouse.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Input/QelInputDriver.h"
#include "QelSDK/Input/QelMouseDriver.h"

namespace QelSDK {

CMouse::~CMouse() {
    if (mouseDriver_) mouseDriver_->Close();
    mouseDriver_.reset();
    inputDriver_.reset();
}

int CMouse::Initialize(const std::shared_ptr<IInputDriver>& inputDriver) {
    mouseDriver_ = inputDriver ? inputDriver->CreateMouseDriver() : nullptr;
    if (!mouseDriver_ || mouseDriver_->Open() != 0) return 1;
    // The previous values are sized with the current ones, so a delta asked
    // before the first update answers 0 instead of reading past the end.
    axes_.assign(mouseDriver_->GetAxisCount(), 0);
    previousAxes_ = axes_;
    buttons_.assign(mouseDriver_->GetButtonCount(), BUTTONSTATE{});
    inputDriver_ = inputDriver;
    return 0;
}

void CMouse::Update() {
    if (!mouseDriver_) return;
    previousAxes_ = axes_;
    // Kept between updates so that the frame's poll allocates nothing.
    buttonBits_.assign(buttons_.size(), false);
    mouseDriver_->GetState(axes_, buttonBits_);
    // The previous values keep the length of the current ones.
    previousAxes_.resize(axes_.size(), 0);
    if (axes_.size() > 0) axes_[0] -= offsetX_;
    if (axes_.size() > 1) axes_[1] -= offsetY_;
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i].Update(i < buttonBits_.size() && buttonBits_[i]);
}

void CMouse::SetOffset(int x, int y) {
    offsetX_ = x;
    offsetY_ = y;
}

bool CMouse::CheckAxis(int index) const {
    int count = static_cast<int>(axes_.size());
    bool bad = index < 0 || index >= count;
    AssertReport(QEL_HERE, bad, SJIS("軸の指定がおかしいです %d %d"), index, count);
    return !bad;
}

bool CMouse::CheckButton(int index) const {
    int count = static_cast<int>(buttons_.size());
    bool bad = index < 0 || index >= count;
    AssertReport(QEL_HERE, bad, SJIS("ボタンの指定がおかしいです %d %d"), index, count);
    return !bad;
}

int CMouse::GetAxis(int index) const { return CheckAxis(index) ? axes_[index] : 0; }

int CMouse::GetAxisDelta(int index) const {
    if (!CheckAxis(index)) return 0;
    // The wheel is a running sum that may wrap; its difference still holds.
    return static_cast<int>(static_cast<unsigned>(axes_[index]) -
                            static_cast<unsigned>(previousAxes_[index]));
}

bool CMouse::IsButtonDown(int index) const {
    return CheckButton(index) && buttons_[index].frames != 0;
}

bool CMouse::IsButtonPressed(int index) const {
    return CheckButton(index) && buttons_[index].frames == 1;
}

bool CMouse::IsButtonReleased(int index) const {
    return CheckButton(index) && buttons_[index].released;
}

bool CMouse::IsInScreen() const {
    int x = axes_.size() > 0 ? axes_[0] : 0;
    int y = axes_.size() > 1 ? axes_[1] : 0;
    return screenLeft_ <= x && x < screenRight_ && screenTop_ <= y && y < screenBottom_;
}

}  // namespace QelSDK
