#pragma once
// Sprite players of the effects. A sprite file that did not load leaves
// its player without a file; these helpers then leave it alone (the
// player would report every call) and draw nothing.

#include <string>

#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelSprite.h"

namespace LayerEffect {

inline void LoadSprite(QelSDK::CSprite& sprite, const std::string& path, int animation) {
    if (sprite.Load(path) == 0) sprite.SetAnimation(animation);
}
inline void NextFrame(QelSDK::CSprite& sprite) {
    if (sprite.IsLoaded()) sprite.NextFrame();
}
inline void StepFrame(QelSDK::CSprite& sprite, int n) {
    if (sprite.IsLoaded()) sprite.StepFrame(n);
}
// True for a player without a file too: nothing of it is left to show.
inline bool IsEnd(const QelSDK::CSprite& sprite) { return !sprite.IsLoaded() || sprite.IsEnd(); }

inline void DrawSpriteScale(QelSDK::CRenderDevice& device, const QelSDK::D3DXVECTOR3& position,
                            const QelSDK::CSprite& sprite, QelSDK::D3DXVECTOR2 scale,
                            std::uint8_t alpha) {
    if (sprite.IsLoaded()) device.DrawSpriteScale(position, sprite.GetCurrentSprite(), scale, alpha);
}

}  // namespace LayerEffect
