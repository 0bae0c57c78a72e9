#pragma once
// The backlog's slider: a knob on a 412-pixel bar that starts 16 pixels
// below the slider's position.

#include "QelSDK/Etc/Gui/QelGUISlider.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class BackLog_SliderListener : public QelSDK::SliderListener {
public:
    BackLog_SliderListener();
    bool HitTestKnob(QelSDK::GUIPOINT point) override;
    bool HitTestBar(QelSDK::GUIPOINT point) override;
    void Draw(QelSDK::GUIPOINT position, QelSDK::GUIPOINT knobPosition,
              QelSDK::CRenderDevice* device, int value) override;
    void OnFocus(bool focused) override { focused_ = focused; }
    int GetBarOrigin() override { return 16; }
    int GetBarLength() override { return 412; }

private:
    QelSDK::CTextuerImage picture_;
    bool focused_ = false;
};
