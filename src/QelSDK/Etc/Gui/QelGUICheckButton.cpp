#include "QelSDK/Etc/Gui/QelGUICheckButton.h"

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

void CheckButtonListener::OnPress(bool) {}
void CheckButtonListener::OnRelease(bool) {}
void CheckButtonListener::OnClick(bool) {}
void CheckButtonListener::Update(bool) {}
void CheckButtonListener::Draw(GUIPOINT, CRenderDevice*, bool) {}
void CheckButtonListener::OnFocus(bool) {}
void CheckButtonListener::OnEnable(bool, bool) {}

// The inner button's listener: its hit test is the check button's; it
// hears nothing else, since the inner button's events reach the check
// button anyway.
class CGUICheckButton::InnerListener : public ButtonListener {
public:
    explicit InnerListener(CGUICheckButton* owner) : owner_(owner) {}
    bool HitTest(GUIPOINT point) override {
        return owner_->HasListener() && owner_->listener_->HitTest(point, owner_->checked_);
    }

private:
    CGUICheckButton* owner_;
};

CGUICheckButton::CGUICheckButton() { Wire(); }

void CGUICheckButton::Wire() {
    inner_.SetId(0);
    inner_.SetCallback([this](int id, int code) { OnInnerEvent(id, code); });
    inner_.SetListener(std::make_shared<InnerListener>(this));
}

bool CGUICheckButton::HasListener() const {
    AssertReport(QEL_HERE, !listener_, SJIS("リスナの設定がされていません"));
    return listener_ != nullptr;
}

void CGUICheckButton::OnInnerEvent(int id, int code) {
    if (id != 0) return;
    switch (code) {
        case GUI_PRESSED:
            if (HasListener()) listener_->OnPress(checked_);
            Notify(GUI_PRESSED);
            break;
        case GUI_RELEASED:
            if (HasListener()) listener_->OnRelease(checked_);
            Notify(GUI_RELEASED);
            break;
        case GUI_CLICKED:
            if (HasListener()) listener_->OnClick(checked_);
            checked_ = !checked_;
            // Last: the scene may destroy the check button on hearing it.
            Notify(GUI_CHECK_TOGGLED);
            break;
        default:
            // The inner button's focus and IME events are its own affair.
            break;
    }
}

void CGUICheckButton::OnUpdate() {
    if (HasListener()) listener_->Update(checked_);
}

void CGUICheckButton::OnDraw(GUIPOINT position, CRenderDevice* device) {
    if (HasListener()) listener_->Draw(position, device, checked_);
}

bool CGUICheckButton::OnHitTest(GUIPOINT point) {
    return HasListener() && listener_->HitTest(point, checked_);
}

void CGUICheckButton::OnEnable(bool enabled, bool visible) {
    if (HasListener()) listener_->OnEnable(enabled, visible);
}

void CGUICheckButton::OnFocus(bool focused) {
    if (HasListener()) listener_->OnFocus(focused);
    // A press in progress ends with 100 when the focus goes.
    inner_.SetFocused(focused);
}

}  // namespace QelSDK
