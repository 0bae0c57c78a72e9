#pragma once
// A button of the backlog (close, one entry back, one entry on): a normal
// and a focused rectangle of the parts picture at the button position.

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Graphic/QelSurfaceBuffer.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class BackLog_ButtonListener : public QelSDK::ButtonListener {
public:
    BackLog_ButtonListener(const QelSDK::RECT& normal, const QelSDK::RECT& focused,
                           const QelSDK::RECT& hit);
    bool HitTest(QelSDK::GUIPOINT point) override;
    void OnEnable(bool, bool) override {}
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) override;
    void OnFocus(bool focused) override { focused_ = focused; }

private:
    QelSDK::CTextuerImage picture_;
    QelSDK::RECT normal_, focusedRect_, hit_;
    bool focused_ = false;
};
