#pragma once
// What effects 008 and 009 share: their folder and the orange haze.

#include <cstdint>

#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

namespace LayerEffect {

inline constexpr char kFireSprites[] = "adv\\effect\\008_009\\sprite.txt";
inline constexpr char kFireBackground[] = "adv\\effect\\008_009\\BG02.bmp";

// The screen-space haze, drawn additively; corner alphas top-left,
// top-right, bottom-left, bottom-right.
inline void DrawHaze(QelSDK::CRenderDevice& device, std::uint8_t tl, std::uint8_t tr,
                     std::uint8_t bl, std::uint8_t br) {
    auto orange = [](std::uint8_t a) { return QelSDK::COLOR32(34, 101, 242, a); };
    device.SetBlendMode(1);
    device.DrawRect({0, 0}, {640, 480}, orange(tl), orange(tr), orange(bl), orange(br));
    device.SetBlendMode(0);
}

// The 256 x 192 background scaled to fill the screen.
inline void DrawFireBackground(QelSDK::CRenderDevice& device,
                               const QelSDK::CTextuerImage& background) {
    if (background.IsLoaded())
        device.DrawTexture3DScale({320, 240, 0}, background, QelSDK::RECT{0, 0, 256, 192},
                                  {2.5f, 2.5f}, {128, 96, 0}, 255);
}

}  // namespace LayerEffect
