/*
 * Plays a sprite file as a layer: Update steps the animation and Draw shows the sprite it has
 * reached. The file name is kept beside the sprite so that resume data can load it again.
 */
#include "scene/adv/CLayerDrawSprite.h"

using namespace QelSDK;

int CLayerDrawSprite::Load(const std::string& path) {
    sprite_.Release();
    // Kept even if the load fails, so WriteParams still writes the name asked for.
    fileName_ = path;
    return sprite_.Load(path);
}

bool CLayerDrawSprite::Draw(const ERASEFADE&, const LAYERDRAWSTATE& state, CRenderDevice& device,
                            int) {
    if (!sprite_.IsLoaded()) return false;
    // Takes the layer's own alpha, without the fade.
    device.DrawSpriteRotate(D3DXVECTOR3{state.x, state.y, 0.0f}, sprite_.GetCurrentSprite(),
                            D3DXVECTOR2{state.scaleX, state.scaleY}, state.angle,
                            D3DXVECTOR3{state.axisX, state.axisY, state.axisZ}, state.Alpha());
    return false;
}

int CLayerDrawSprite::ReadParams(const CDataTag& tag, int n) {
    Load(TagString(tag, static_cast<unsigned>(n)));
    // The pattern can be set only after the load, which starts with a fresh sprite.
    if (sprite_.IsLoaded()) sprite_.SetAnimation(TagInt(tag, static_cast<unsigned>(n) + 1));
    return 0;
}

int CLayerDrawSprite::WriteParams(CDataTag& tag) {
    tag.AddString(fileName_);
    tag.AddInt(sprite_.IsLoaded() ? sprite_.GetAnimation() : 0);
    return 0;
}
