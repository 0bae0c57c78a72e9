/*
 * Draws a choice button and answers whether a point hits it. Setup supplies picture, caption, font
 * and colour mode; focus changes then only affect the caption colour, which Draw asks for anew
 * each time. Drawing and hit testing both centre on the picture's halved size, so they must change
 * together.
 */
#include "scene/adv/MenuButtonListener.h"

#include <cstdint>

#include "QelSDK/Graphic/QelRenderDevice.h"

void MenuButtonListener::Setup(const std::string& caption,
                               const std::shared_ptr<QelSDK::IFont>& font, int colorMode) {
    picture_.Load("system\\menuwin001.png");
    caption_ = caption;
    font_ = font;
    colorMode_ = colorMode;
}

// The point is relative to the button's centre. A 64-pixel width accepts x from -32 to 31; without
// the picture nothing is hit.
bool MenuButtonListener::HitTest(QelSDK::GUIPOINT p) {
    if (!picture_.IsLoaded()) return false;
    const int w = picture_.GetWidth();
    const int h = picture_.GetHeight();
    return -w / 2 <= p.x && p.x < w / 2 && -h / 2 <= p.y && p.y < h / 2;
}

std::uint32_t MenuButtonListener::CaptionColor() const {
    if (focused_) return kFocusedColor;
    // Only mode 1 has a colour of its own; the others show white.
    return colorMode_ == 1 ? kRed : kWhite;
}

void MenuButtonListener::Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) {
    if (!device) return;
    const QelSDK::D3DXVECTOR2 at{static_cast<float>(position.x), static_cast<float>(position.y)};
    if (picture_.IsLoaded()) {
        const int w = picture_.GetWidth();
        const int h = picture_.GetHeight();
        device->DrawTexture(
            at, picture_, QelSDK::RECT{0, 0, w, h},
            QelSDK::D3DXVECTOR2{static_cast<float>(w / 2), static_cast<float>(h / 2)}, 255);
    }
    // The caption needs only the font, so it still appears when the picture failed to load.
    if (!font_) return;
    // size() counts bytes, not characters: 10 bytes at font width 12 move the text 60 left. The
    // signed cast keeps the arithmetic from turning unsigned.
    const std::int64_t x =
        position.x - static_cast<std::int64_t>(caption_.size()) * font_->GetWidth() / 2;
    const std::int64_t y = position.y - font_->GetHeight() / 2;
    device->DrawText(QelSDK::D3DXVECTOR2{static_cast<float>(x), static_cast<float>(y)}, font_,
                     QelSDK::COLOR32::FromARGB(CaptionColor()), caption_, -1, 0);
}
