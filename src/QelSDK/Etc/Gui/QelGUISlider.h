#pragma once
// An integer value in a range, changed by dragging a knob along a bar, by
// clicking on the bar and by two arrow keys. The scene's listener answers
// the hit tests, gives the bar's geometry and draws; the slider reports 200
// whenever input changes its value.

#include <memory>

#include "QelSDK/Etc/Gui/QelGUIParts.h"

namespace QelSDK {

class SliderListener {
public:
    virtual ~SliderListener() = default;
    // Part-relative point.
    virtual bool HitTestBar(GUIPOINT point) = 0;
    // Point relative to the knob.
    virtual bool HitTestKnob(GUIPOINT point) = 0;
    virtual void Update(int value);
    virtual void Draw(GUIPOINT position, GUIPOINT knobPosition, CRenderDevice* device, int value);
    virtual void OnFocus(bool focused);
    virtual void OnPress();
    virtual void OnRelease();
    // Where the bar begins along its direction, in part-relative pixels.
    virtual int GetBarOrigin() = 0;
    // The bar's length in pixels.
    virtual int GetBarLength() = 0;
};

class CGUISlider : public CGUIParts {
public:
    // The value follows y (up and down change it) or x (left and right).
    enum Direction { kVertical = 0, kHorizontal = 1 };

    CGUISlider() = default;
    CGUISlider(const CGUISlider&) = delete;
    CGUISlider& operator=(const CGUISlider&) = delete;

    // Takes the bar's origin and length from the listener, once, here.
    void SetListener(const std::shared_ptr<SliderListener>& listener);
    const std::shared_ptr<SliderListener>& GetListener() const { return listener_; }
    // The values run from min to min + range; a range of 0 is refused.
    void SetRange(int min, int range);
    // Clamped to the range; no event.
    void SetValue(int value);
    int GetValue() const { return value_; }
    void SetDirection(int direction) { direction_ = direction; }

    bool IsActivatable() override { return false; }
    bool IsMoveKey(int key) override;

protected:
    void OnUpdate() override;
    void OnDraw(GUIPOINT position, CRenderDevice* device) override;
    bool OnHitTest(GUIPOINT point) override;
    void OnMouseDown(GUIPOINT point) override;
    void OnMouseUp(GUIPOINT point) override;
    void OnMouseMove(GUIPOINT point) override;
    void OnKeyUp(int) override {}
    void OnKeyDown(int key) override;
    void OnText(const std::string&) override {}
    void OnEnable(bool, bool) override {}
    void OnFocus(bool focused) override;

private:
    bool HasListener() const;
    GUIPOINT KnobOffset() const;
    int ValueAt(GUIPOINT point) const;
    int Clamp(int value) const;
    // Stores the clamped value and reports 200 when it changed.
    void ChangeValue(int value);

    std::shared_ptr<SliderListener> listener_;
    int min_ = 0;
    int range_ = 1;
    int value_ = 0;
    int barOrigin_ = 0;
    int barLength_ = 1;
    int dragging_ = 0;
    int direction_ = kVertical;
};

}  // namespace QelSDK
