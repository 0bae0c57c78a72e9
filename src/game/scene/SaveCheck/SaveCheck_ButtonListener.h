#pragma once
// A button of the save prompt: a normal and a focused cell of the prompt's
// parts picture; it answers the pointer inside the cell. Enabling it
// clears its focus.

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class SaveCheck_ButtonListener : public QelSDK::ButtonListener {
public:
    SaveCheck_ButtonListener(const QelSDK::CTextuerImage& parts, const QelSDK::RECT& normal,
                             const QelSDK::RECT& focused)
        : parts_(parts), normal_(normal), focusedRect_(focused) {}

    bool HitTest(QelSDK::GUIPOINT point) override;
    void OnEnable(bool, bool) override { focused_ = false; }
    void OnFocus(bool focused) override { focused_ = focused; }
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) override;

private:
    QelSDK::CTextuerImage parts_;
    QelSDK::RECT normal_, focusedRect_;
    bool focused_ = false;
};
