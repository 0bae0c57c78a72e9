#pragma once
// A page check of the save and load screens: column p of the parts
// picture's top rows (normal, checked, focused), a disc of radius 16 as
// its hit area.

#include "QelSDK/Etc/Gui/QelGUICheckButton.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class PageSelectListener : public QelSDK::CheckButtonListener {
public:
    PageSelectListener(const QelSDK::CTextuerImage& parts, int page) : parts_(parts), page_(page) {}

    bool HitTest(QelSDK::GUIPOINT point, bool checked) override;
    void OnFocus(bool focused) override { focused_ = focused; }
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device, bool checked) override;

private:
    QelSDK::CTextuerImage parts_;
    int page_;
    bool focused_ = false;
};
