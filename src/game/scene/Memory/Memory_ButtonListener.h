#pragma once
// The gallery's listeners: the back button, a thumbnail and a tab. Each
// draws its looks from a picture it loads for itself (the texture cache
// shares it with the scene).

#include <string>

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUICheckButton.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

// The back button: (150, 425)-(300, 475) of the parts sheet, (0, 425)-
// (150, 475) while focused; hit inside (12, 12)-(134, 42).
class Memory_ButtonListener : public QelSDK::ButtonListener {
public:
    Memory_ButtonListener();
    bool HitTest(QelSDK::GUIPOINT point) override;
    void OnEnable(bool, bool) override { focused_ = false; }
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) override;
    void OnFocus(bool focused) override { focused_ = focused; }

private:
    QelSDK::CTextuerImage picture_;
    bool focused_ = false;
};

// A thumbnail: its cell of the tab's sheet and, while focused, a white
// veil of 90 x 68 at (4, 6); hit inside (3, 5)-(95, 76).
class Memory_ThumbListener : public QelSDK::ButtonListener {
public:
    Memory_ThumbListener(const std::string& sheet, const QelSDK::RECT& cell);
    bool HitTest(QelSDK::GUIPOINT point) override;
    void OnEnable(bool, bool) override { focused_ = false; }
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) override;
    void OnFocus(bool focused) override { focused_ = focused; }
    bool IsFocused() const { return focused_; }

private:
    QelSDK::CTextuerImage sheet_;
    QelSDK::RECT cell_;
    bool focused_ = false;
};

// A tab of 50 x 25 in row r of the parts sheet: normal (50, r)-(100, r+25),
// focused (0, r)-(50, r+25), checked (100, r)-(150, r+25).
class Memory_TabListener : public QelSDK::CheckButtonListener {
public:
    explicit Memory_TabListener(int row);
    bool HitTest(QelSDK::GUIPOINT point, bool checked) override;
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device, bool checked) override;
    void OnFocus(bool focused) override { focused_ = focused; }
    // A disabled tab shows no focus.
    void OnEnable(bool enabled, bool) override {
        if (!enabled) focused_ = false;
    }

private:
    QelSDK::CTextuerImage picture_;
    int row_;
    bool focused_ = false;
};
