/*
 * Passes input, focus and drawing on to the listener and reports presses, releases and clicks
 * through Notify, with pressed_ as the state that links them. A mouse press becomes a click only
 * if the release lands inside the listener's hit test, while the release of Enter clicks without
 * one. A focus change in between cancels the press. SetListener and the destructor keep the
 * listener's back pointer in step with its owner.
 */
#include "QelSDK/Etc/Gui/QelGUIButton.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Etc/Gui/QelGUIKeys.h"

namespace QelSDK {

bool ButtonListener::HitTest(GUIPOINT) { return false; }
void ButtonListener::OnEnable(bool, bool) {}
void ButtonListener::Draw(GUIPOINT, CRenderDevice*) {}
void ButtonListener::OnFocus(bool) {}

CGUIButton::~CGUIButton() {
    // The listener is shared and may have been given to another button since, so the back pointer
    // is cleared only while it still names this one.
    if (listener_ && listener_->button_ == this) listener_->button_ = nullptr;
}

void CGUIButton::SetListener(const std::shared_ptr<ButtonListener>& listener) {
    // The old link is cut before the new one is made; in the other order, setting the same
    // listener again would leave its button null.
    if (listener_ && listener_->button_ == this) listener_->button_ = nullptr;
    listener_ = listener;
    if (listener_) listener_->button_ = this;
}

bool CGUIButton::HasListener(bool report) const {
    if (report) AssertReport(QEL_HERE, !listener_, SJIS("リスナの設定がされていません"));
    return listener_ != nullptr;
}

bool CGUIButton::IsMoveKey(int key) { return guikey::IsArrowKey(key); }

void CGUIButton::OnUpdate() {
    if (HasListener(true)) listener_->Update();
}

void CGUIButton::OnDraw(GUIPOINT position, CRenderDevice* device) {
    if (HasListener(true)) listener_->Draw(position, device);
}

bool CGUIButton::OnHitTest(GUIPOINT point) {
    return HasListener(true) && listener_->HitTest(point);
}

// The pressed flag (which nobody outside reads) changes before the events,
// and the click comes last: the scene may destroy the button on hearing it.
void CGUIButton::OnMouseDown(GUIPOINT) {
    if (pressed_) return;
    if (HasListener(true)) listener_->OnPress();
    pressed_ = 1;
    Notify(GUI_PRESSED);
}

void CGUIButton::OnMouseUp(GUIPOINT point) {
    // The hit is taken before the release is announced, so nothing the listener or scene changes
    // on hearing the release can alter whether this counts as a click.
    bool hit = HasListener(true) && listener_->HitTest(point);
    if (!pressed_) return;
    pressed_ = 0;
    if (HasListener(true)) listener_->OnRelease();
    Notify(GUI_RELEASED);
    if (!hit) return;
    if (HasListener(true)) listener_->OnClick();
    Notify(GUI_CLICKED);
}

void CGUIButton::OnKeyUp(int key) {
    if (key != guikey::kEnter) return;
    pressed_ = 0;
    if (HasListener(false)) listener_->OnRelease();
    Notify(GUI_RELEASED);
    if (HasListener(false)) listener_->OnClick();
    Notify(GUI_CLICKED);
}

void CGUIButton::OnKeyDown(int key) {
    if (key != guikey::kEnter) return;
    if (HasListener(false)) listener_->OnPress();
    pressed_ = 1;
    Notify(GUI_PRESSED);
}

void CGUIButton::OnEnable(bool enabled, bool visible) {
    if (HasListener(true)) listener_->OnEnable(enabled, visible);
}

void CGUIButton::OnFocus(bool focused) {
    if (HasListener(true)) listener_->OnFocus(focused);
    // Without a press in progress there is nothing to release, so an ordinary focus change sends
    // no 100 from here.
    if (!pressed_) return;
    // Losing or regaining the focus ends a press without a click.
    pressed_ = 0;
    if (HasListener(true)) listener_->OnRelease();
    Notify(GUI_RELEASED);
}

}  // namespace QelSDK
