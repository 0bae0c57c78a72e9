#pragma once
// The base of every GUI control. A manager drives the part through the
// plain wrappers, which filter disabled or invisible parts and make points
// part-relative; the concrete control implements the virtual operations and
// reports events through the callback that the manager gives it.

#include <functional>
#include <string>

#include "QelSDK/Etc/Gui/QelGUIRenderDevice.h"

namespace QelSDK {

class CGUIManager;
class IIME;

struct GUIPOINT {
    int x = 0;
    int y = 0;
};

// The events of every control, as (part id, event code).
enum GUIEVENTCODE : int {
    GUI_FOCUS_GAINED = 0,
    GUI_FOCUS_LOST = 1,
    GUI_IME_CHANGED = 2,
    GUI_RELEASED = 100,
    GUI_PRESSED = 101,
    GUI_CLICKED = 102,
    GUI_SLIDER_CHANGED = 200,
    GUI_CHECK_TOGGLED = 300,
    GUI_ACTIVATED = 500,
    GUI_DEACTIVATED = 501,
};

using GUIEventCallback = std::function<void(int partId, int eventCode)>;

class CGUIParts {
public:
    CGUIParts() = default;
    // A manager holds its parts by address, so a part is never copied or
    // moved: a copy would silently stand outside the manager. Scenes keep
    // their parts in place (members, or by pointer in their containers).
    CGUIParts(const CGUIParts&) = delete;
    CGUIParts& operator=(const CGUIParts&) = delete;
    // A registered part leaves its manager, so the manager keeps no dangling
    // entry.
    virtual ~CGUIParts();

    void SetCallback(const GUIEventCallback& callback) { callback_ = callback; }
    void SetId(int id) { id_ = id; }
    int GetId() const { return id_; }
    void SetPosition(int x, int y) {
        x_ = x;
        y_ = y;
    }

    // Changing the flags leaves the focus and the active state as they are.
    void SetEnableVisible(bool enabled, bool visible);
    void SetEnable(bool enabled);
    bool IsEnable() const { return enabled_; }
    bool IsVisible() const { return visible_; }
    bool IsActive() const { return active_; }

    // The manager's calls; a disabled part ignores them (and answers false).
    void Update();
    void KeyDown(int key);
    void KeyUp(int key);
    void Text(const std::string& text);
    // Points are relative to the manager's origin.
    bool HitTest(GUIPOINT point);
    void MouseDown(GUIPOINT point);
    void MouseUp(GUIPOINT point);
    void MouseMove(GUIPOINT point);
    void Activate(GUIPOINT point);
    void Deactivate();
    // Draws when visible, enabled or not, at origin plus the part's position.
    void Draw(GUIPOINT origin, CRenderDevice* device);

    // Losing the focus ends an active part's activity first; then the part
    // is told and event 0 or 1 is reported.
    void SetFocused(bool focused);
    // The IME state changed while the part had the focus: event 2.
    void NotifyIme(IIME* ime);

    // Reports (id, code) through the callback.
    void Notify(int code);

    // Whether a release or Enter activates the part.
    virtual bool IsActivatable() = 0;
    // Whether the key moves the focus away instead of going to the part.
    virtual bool IsMoveKey(int key) = 0;

protected:
    virtual void OnUpdate() = 0;
    virtual void OnDraw(GUIPOINT position, CRenderDevice* device) = 0;
    virtual bool OnHitTest(GUIPOINT point) = 0;
    virtual void OnMouseDown(GUIPOINT point) = 0;
    virtual void OnMouseUp(GUIPOINT point) = 0;
    virtual void OnMouseMove(GUIPOINT point) = 0;
    virtual void OnKeyUp(int key) = 0;
    virtual void OnKeyDown(int key) = 0;
    virtual void OnText(const std::string& text) = 0;
    virtual void OnEnable(bool enabled, bool visible) = 0;
    virtual void OnFocus(bool focused);
    virtual void OnIme(IIME* ime);
    virtual void OnActivate(GUIPOINT point);
    virtual void OnDeactivate();

private:
    friend class CGUIManager;

    GUIPOINT Relative(GUIPOINT point) const { return {point.x - x_, point.y - y_}; }

    GUIEventCallback callback_;
    int id_ = -1;
    CGUIManager* manager_ = nullptr;
    int x_ = 0;
    int y_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    bool focused_ = false;
    bool active_ = false;
};

}  // namespace QelSDK
