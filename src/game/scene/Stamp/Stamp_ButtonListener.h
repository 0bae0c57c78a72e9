#pragma once
// The stamp card's back button: two rectangles of the card's parts picture
// and a hit area inside them.

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Graphic/QelSurfaceBuffer.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class Stamp_ButtonListener : public QelSDK::ButtonListener {
public:
    static constexpr const char* kPartsFile = "system\\Stamp\\parts01.png";

    Stamp_ButtonListener();
    bool HitTest(QelSDK::GUIPOINT point) override;
    // Enabling or disabling drops the focus look.
    void OnEnable(bool, bool) override { focused_ = false; }
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) override;
    void OnFocus(bool focused) override { focused_ = focused; }

private:
    QelSDK::CTextuerImage picture_;
    bool focused_ = false;
};
