#pragma once
// A push button. It has no picture or shape of its own: its listener, given
// by the scene, answers the hit test, draws it and hears of presses,
// releases, clicks, focus and enabling; the button reports 101 pressed,
// 100 released and 102 clicked.

#include <memory>

#include "QelSDK/Etc/Gui/QelGUIParts.h"

namespace QelSDK {

class CGUIButton;

class ButtonListener {
public:
    virtual ~ButtonListener() = default;
    // Part-relative point.
    virtual bool HitTest(GUIPOINT point);
    virtual void OnPress() {}
    virtual void OnRelease() {}
    virtual void OnClick() {}
    virtual void OnEnable(bool enabled, bool visible);
    virtual void Update() {}
    virtual void Draw(GUIPOINT position, CRenderDevice* device);
    virtual void OnFocus(bool focused);

    // The button this listener serves; null until it is given to one.
    CGUIButton* GetButton() const { return button_; }

private:
    friend class CGUIButton;
    CGUIButton* button_ = nullptr;
};

class CGUIButton : public CGUIParts {
public:
    CGUIButton() = default;
    // The listener points back at one button, so a button is not copied.
    CGUIButton(const CGUIButton&) = delete;
    CGUIButton& operator=(const CGUIButton&) = delete;
    ~CGUIButton() override;

    // Points the listener's button at this button.
    void SetListener(const std::shared_ptr<ButtonListener>& listener);
    const std::shared_ptr<ButtonListener>& GetListener() const { return listener_; }

    bool IsActivatable() override { return false; }
    bool IsMoveKey(int key) override;

protected:
    void OnUpdate() override;
    void OnDraw(GUIPOINT position, CRenderDevice* device) override;
    bool OnHitTest(GUIPOINT point) override;
    void OnMouseDown(GUIPOINT point) override;
    void OnMouseUp(GUIPOINT point) override;
    void OnMouseMove(GUIPOINT) override {}
    void OnKeyUp(int key) override;
    void OnKeyDown(int key) override;
    void OnText(const std::string&) override {}
    void OnEnable(bool enabled, bool visible) override;
    void OnFocus(bool focused) override;

private:
    // Whether a listener is set; reports when not (the Enter road stays
    // silent).
    bool HasListener(bool report) const;

    std::shared_ptr<ButtonListener> listener_;
    int pressed_ = 0;
};

}  // namespace QelSDK
