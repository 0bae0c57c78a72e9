// Effect 009.
#include "CLayerDrawEffect009.h"

#include "LayerEffectFire.h"
#include "LayerEffectSprite.h"

using namespace QelSDK;

namespace {
// Shows a burning scene that moves through the frame animation of its two sprites. Init loads the
// pictures, Update steps both sprites, and Draw paints from back to front, so the order of its
// calls is the layering.
constexpr float kSlant = 0.5235988f;  // 30 degrees
}

void CLayerDrawEffect009::Init() {
    background_.Load(LayerEffect::kFireBackground);
    side_.Load("adv\\effect\\008_009\\009_Parts01.png");
    LayerEffect::LoadSprite(lower_, LayerEffect::kFireSprites, 0);
    LayerEffect::LoadSprite(upper_, LayerEffect::kFireSprites, 1);
}

void CLayerDrawEffect009::Update() {
    LayerEffect::NextFrame(lower_);
    LayerEffect::NextFrame(upper_);
}

void CLayerDrawEffect009::Draw(CRenderDevice& device) {
    LayerEffect::DrawFireBackground(device, background_);
    LayerEffect::DrawSpriteRotate(device, {640, 0, 0}, upper_, {9, 13}, kSlant, 255);
    if (side_.IsLoaded())
        device.DrawTexture3D({128, 480, 0}, side_, RECT{0, 0, 448, 480}, {0, 0, 0}, 255);
    // Mode 1 covers the lower flame alone. It must go back to 0 before the haze, which would
    // otherwise be drawn additively too.
    device.SetBlendMode(1);
    LayerEffect::DrawSpriteRotate(device, {-160, -465, 0}, lower_, {9, 10}, kSlant, 255);
    device.SetBlendMode(0);
    LayerEffect::DrawHaze(device, 17, 96, 128, 255);
}
