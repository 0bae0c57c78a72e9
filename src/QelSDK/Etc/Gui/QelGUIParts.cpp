#include "QelSDK/Etc/Gui/QelGUIParts.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Etc/Gui/QelGUIManager.h"

namespace QelSDK {

CGUIParts::~CGUIParts() {
    if (manager_) manager_->Detach(this);
}

void CGUIParts::SetEnableVisible(bool enabled, bool visible) {
    enabled_ = enabled;
    visible_ = visible;
    OnEnable(enabled, visible);
}

void CGUIParts::SetEnable(bool enabled) {
    enabled_ = enabled;
    OnEnable(enabled, visible_);
}

void CGUIParts::Update() {
    if (enabled_) OnUpdate();
}

void CGUIParts::KeyDown(int key) {
    if (enabled_) OnKeyDown(key);
}

void CGUIParts::KeyUp(int key) {
    if (enabled_) OnKeyUp(key);
}

void CGUIParts::Text(const std::string& text) {
    if (enabled_) OnText(text);
}

bool CGUIParts::HitTest(GUIPOINT point) { return enabled_ && OnHitTest(Relative(point)); }

void CGUIParts::MouseDown(GUIPOINT point) {
    if (enabled_) OnMouseDown(Relative(point));
}

void CGUIParts::MouseUp(GUIPOINT point) {
    if (enabled_) OnMouseUp(Relative(point));
}

void CGUIParts::MouseMove(GUIPOINT point) {
    if (enabled_) OnMouseMove(Relative(point));
}

void CGUIParts::Activate(GUIPOINT point) {
    if (!enabled_) return;
    active_ = true;
    OnActivate(Relative(point));
}

void CGUIParts::Deactivate() {
    if (!enabled_) return;
    OnDeactivate();
    active_ = false;
}

void CGUIParts::Draw(GUIPOINT origin, CRenderDevice* device) {
    if (visible_) OnDraw({origin.x + x_, origin.y + y_}, device);
}

void CGUIParts::SetFocused(bool focused) {
    // A text box that loses the focus while editing sees its deactivation
    // before the focus change; the scene hears only event 1 afterwards.
    if (active_ && !focused && enabled_) {
        OnDeactivate();
        active_ = false;
    }
    focused_ = focused;
    OnFocus(focused);
    Notify(focused ? GUI_FOCUS_GAINED : GUI_FOCUS_LOST);
}

void CGUIParts::NotifyIme(IIME* ime) {
    if (!enabled_) return;
    OnIme(ime);
    Notify(GUI_IME_CHANGED);
}

void CGUIParts::Notify(int code) {
    AssertReport(QEL_HERE, !callback_, SJIS("コールバックの設定がされていません"));
    if (!callback_) return;
    // The scene may remove or destroy this part from inside the callback,
    // which would destroy the function object while it runs; call a copy.
    GUIEventCallback callback = callback_;
    callback(id_, code);
}

void CGUIParts::OnFocus(bool) {}
void CGUIParts::OnIme(IIME*) {}
void CGUIParts::OnActivate(GUIPOINT) {}
void CGUIParts::OnDeactivate() {}

}  // namespace QelSDK
