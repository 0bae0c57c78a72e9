#pragma once
// Draws one choice of the choice window: the button picture centred on the
// button's position and its caption centred on it, cyan when focused, else
// white (ids 0 to 99) or red (ids 100 to 199). The picture is the hit area.

#include <memory>
#include <string>

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Graphic/QelFont.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class MenuButtonListener : public QelSDK::ButtonListener {
public:
    static constexpr std::uint32_t kFocusedColor = 0xFF00FFFF;
    static constexpr std::uint32_t kWhite = 0xFFFFFFFF;
    static constexpr std::uint32_t kRed = 0xFFFF0000;

    // Colour mode: the item's id / 100.
    void Setup(const std::string& caption, const std::shared_ptr<QelSDK::IFont>& font,
               int colorMode);

    bool HitTest(QelSDK::GUIPOINT point) override;
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) override;
    void OnFocus(bool focused) override { focused_ = focused; }

    // The caption's colour as it would be drawn now.
    std::uint32_t CaptionColor() const;

private:
    QelSDK::CTextuerImage picture_;
    std::string caption_;
    std::shared_ptr<QelSDK::IFont> font_;
    bool focused_ = false;
    int colorMode_ = 0;
};
