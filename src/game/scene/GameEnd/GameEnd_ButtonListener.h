#pragma once
// One button of the quit and back-to-title confirmations: a normal and a
// focused rectangle of the panel picture drawn at the button position, and
// a hit rectangle relative to it.

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Graphic/QelSurfaceBuffer.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class GameEnd_ButtonListener : public QelSDK::ButtonListener {
public:
    static constexpr const char* kPanelFile = "system\\GameEnd\\parts01.png";

    GameEnd_ButtonListener(const QelSDK::RECT& normal, const QelSDK::RECT& focused,
                           const QelSDK::RECT& hit);

    bool HitTest(QelSDK::GUIPOINT point) override;
    void OnEnable(bool, bool) override {}
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) override;
    void OnFocus(bool focused) override { focused_ = focused; }
    bool IsFocused() const { return focused_; }

private:
    QelSDK::CTextuerImage picture_;
    QelSDK::RECT normal_, focused_rect_, hit_;
    bool focused_ = false;
};
