#pragma once
// A two-state button built around an inner push button. Its listener,
// given by the scene, answers the hit test and draws it, and hears of
// presses, releases and clicks with the checked state as it was before the
// event. A click reports 101, 100 and 300 toggled, never 102.

#include <memory>

#include "QelSDK/Etc/Gui/QelGUIButton.h"

namespace QelSDK {

class CheckButtonListener {
public:
    virtual ~CheckButtonListener() = default;
    // Part-relative point.
    virtual bool HitTest(GUIPOINT point, bool checked) = 0;
    virtual void OnPress(bool checked);
    virtual void OnRelease(bool checked);
    virtual void OnClick(bool checked);
    virtual void Update(bool checked);
    virtual void Draw(GUIPOINT position, CRenderDevice* device, bool checked);
    virtual void OnFocus(bool focused);
    virtual void OnEnable(bool enabled, bool visible);
};

class CGUICheckButton : public CGUIParts {
public:
    CGUICheckButton();
    // The inner button reports to this object by address.
    CGUICheckButton(const CGUICheckButton&) = delete;
    CGUICheckButton& operator=(const CGUICheckButton&) = delete;
    ~CGUICheckButton() override = default;

    void SetListener(const std::shared_ptr<CheckButtonListener>& listener) { listener_ = listener; }
    const std::shared_ptr<CheckButtonListener>& GetListener() const { return listener_; }
    bool IsCheck() const { return checked_; }
    // Sets the state without an event.
    void SetCheck(bool checked) { checked_ = checked; }

    bool IsActivatable() override { return false; }
    bool IsMoveKey(int key) override { return inner_.IsMoveKey(key); }

protected:
    void OnUpdate() override;
    void OnDraw(GUIPOINT position, CRenderDevice* device) override;
    bool OnHitTest(GUIPOINT point) override;
    void OnMouseDown(GUIPOINT point) override { inner_.MouseDown(point); }
    void OnMouseUp(GUIPOINT point) override { inner_.MouseUp(point); }
    void OnMouseMove(GUIPOINT point) override { inner_.MouseMove(point); }
    void OnKeyUp(int key) override { inner_.KeyUp(key); }
    void OnKeyDown(int key) override { inner_.KeyDown(key); }
    void OnText(const std::string&) override {}
    void OnEnable(bool enabled, bool visible) override;
    void OnFocus(bool focused) override;

private:
    class InnerListener;

    // Makes the inner button report to this check button and hit-test
    // through its listener.
    void Wire();
    void OnInnerEvent(int id, int code);
    bool HasListener() const;

    CGUIButton inner_;
    std::shared_ptr<CheckButtonListener> listener_;
    bool checked_ = false;
};

}  // namespace QelSDK
