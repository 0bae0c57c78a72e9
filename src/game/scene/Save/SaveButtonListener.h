#pragma once
// A button of the save and load screens: a normal and a focused cell of the
// screen's parts picture, drawn at alpha 255 when enabled and 128 when
// disabled, answering the pointer inside its hit area.

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class SaveButtonListener : public QelSDK::ButtonListener {
public:
    SaveButtonListener(const QelSDK::CTextuerImage& parts, const QelSDK::RECT& normal,
                       const QelSDK::RECT& focused, const QelSDK::RECT& hit);

    bool HitTest(QelSDK::GUIPOINT point) override;
    void OnEnable(bool enabled, bool) override { enabled_ = enabled; }
    void OnFocus(bool focused) override { focused_ = focused; }
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) override;

    bool IsFocused() const { return focused_; }

private:
    QelSDK::CTextuerImage parts_;
    QelSDK::RECT normal_, focusedRect_, hit_;
    bool focused_ = false;
    bool enabled_ = true;
};
