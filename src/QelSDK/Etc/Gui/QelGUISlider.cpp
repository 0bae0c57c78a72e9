#include "QelSDK/Etc/Gui/QelGUISlider.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Etc/Gui/QelGUIKeys.h"

namespace QelSDK {
namespace {

using namespace guikey;

// Sums and products are taken in 64 bits and brought back into an int, so
// that no setting overflows; wherever int arithmetic holds the results are
// its own.
int Narrow(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

void SliderListener::Update(int) {}
void SliderListener::Draw(GUIPOINT, GUIPOINT, CRenderDevice*, int) {}
void SliderListener::OnFocus(bool) {}
void SliderListener::OnPress() {}
void SliderListener::OnRelease() {}

void CGUISlider::SetListener(const std::shared_ptr<SliderListener>& listener) {
    listener_ = listener;
    if (!HasListener()) return;
    barOrigin_ = listener_->GetBarOrigin();
    // The length divides every mapping; a bar of no length keeps 1.
    int length = listener_->GetBarLength();
    barLength_ = length != 0 ? length : 1;
}

void CGUISlider::SetRange(int min, int range) {
    AssertReport(QEL_HERE, range == 0, SJIS("０は設定できません"));
    min_ = min;
    // The range divides every mapping; a refused range keeps the old one.
    if (range != 0) range_ = range;
    value_ = Clamp(value_);
}

void CGUISlider::SetValue(int value) { value_ = Clamp(value); }

int CGUISlider::Clamp(int value) const {
    int low = min_;
    int high = Narrow(std::int64_t{min_} + range_);
    if (high < low) std::swap(low, high);
    return std::clamp(value, low, high);
}

bool CGUISlider::HasListener() const {
    AssertReport(QEL_HERE, !listener_, SJIS("リスナの設定がされていません"));
    return listener_ != nullptr;
}

bool CGUISlider::IsMoveKey(int key) {
    if (direction_ == kVertical) return key == kLeft || key == kRight;
    if (direction_ == kHorizontal) return key == kUp || key == kDown;
    return false;
}

// Positions count the value from 0: the minimum does not enter the
// mappings.
GUIPOINT CGUISlider::KnobOffset() const {
    int offset = Narrow(std::int64_t{barLength_} * value_ / range_ + barOrigin_);
    if (direction_ == kVertical) return {0, offset};
    if (direction_ == kHorizontal) return {offset, 0};
    return {};
}

// The half step moves each value's catchment half a step back, so that a
// point belongs to the nearest step.
int CGUISlider::ValueAt(GUIPOINT point) const {
    int c = direction_ == kVertical ? point.y : direction_ == kHorizontal ? point.x : 0;
    std::int64_t halfStep = std::int64_t{barLength_} / range_ / 2;
    std::int64_t along = Narrow(halfStep + c - barOrigin_);
    return Narrow(along * range_ / barLength_);
}

void CGUISlider::ChangeValue(int value) {
    int before = value_;
    value_ = Clamp(value);
    if (value_ != before) Notify(GUI_SLIDER_CHANGED);
}

void CGUISlider::OnUpdate() {
    if (HasListener()) listener_->Update(value_);
}

void CGUISlider::OnDraw(GUIPOINT position, CRenderDevice* device) {
    if (!HasListener()) return;
    GUIPOINT knob = KnobOffset();
    listener_->Draw(position, {position.x + knob.x, position.y + knob.y}, device, value_);
}

bool CGUISlider::OnHitTest(GUIPOINT point) {
    if (dragging_) return true;
    if (!HasListener()) return false;
    GUIPOINT knob = KnobOffset();
    return listener_->HitTestBar(point) ||
           listener_->HitTestKnob({point.x - knob.x, point.y - knob.y});
}

void CGUISlider::OnMouseDown(GUIPOINT point) {
    if (!HasListener()) return;
    GUIPOINT knob = KnobOffset();
    if (listener_->HitTestKnob({point.x - knob.x, point.y - knob.y})) {
        listener_->OnPress();
        dragging_ = 1;
    } else if (listener_->HitTestBar(point)) {
        ChangeValue(ValueAt(point));
    }
}

void CGUISlider::OnMouseUp(GUIPOINT) {
    if (!dragging_) return;
    dragging_ = 0;
    if (HasListener()) listener_->OnRelease();
}

void CGUISlider::OnMouseMove(GUIPOINT point) {
    if (dragging_) ChangeValue(ValueAt(point));
}

void CGUISlider::OnKeyDown(int key) {
    int step = 0;
    if (direction_ == kHorizontal) step = key == kLeft ? -1 : key == kRight ? 1 : 0;
    if (direction_ == kVertical) step = key == kUp ? -1 : key == kDown ? 1 : 0;
    if (step != 0) ChangeValue(Narrow(std::int64_t{value_} + step));
}

void CGUISlider::OnFocus(bool focused) {
    if (HasListener()) listener_->OnFocus(focused);
    // The focus may go while the knob is held (an arrow key or the scene
    // moves it); the release would then reach another part, and a slider
    // left dragging would follow the pointer and claim every hit test.
    if (!focused) OnMouseUp({});
}

}  // namespace QelSDK
