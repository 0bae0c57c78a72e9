// Effect 051.
#include "CLayerDrawEffect051.h"

#include "LayerEffectFire.h"
#include "LayerEffectKeys.h"
#include "LayerEffectSprite.h"

using namespace QelSDK;

namespace {

// Cells of 126 square, spaced 128 apart in two columns and read row by row.
constexpr RECT kAnimation[8] = {{256, 1, 382, 127},   {384, 1, 510, 127},   {256, 129, 382, 255},
                                {384, 129, 510, 255}, {256, 257, 382, 383}, {384, 257, 510, 383},
                                {256, 385, 382, 511}, {384, 385, 510, 511}};

}  // namespace

void CLayerDrawEffect051::Init() {
    parts1_.Load("adv\\effect\\051\\Parts01.png");
    parts2_.Load("adv\\effect\\051\\Parts02.png");
    LayerEffect::LoadSprite(spriteA_, LayerEffect::kFireSprites, 0);
    LayerEffect::LoadSprite(spriteB_, LayerEffect::kFireSprites, 1);
    frame_ = 0;
    // Eight cells over 32 frames, four frames each: elapsed 13 gives 3.25, which is cell 3.
    animation_ = {0, 8, 32, 0};
    loops_ = 0;
    // A loop of 12 frames, from 12 up to 58 and back; ending on the first value hides the seam.
    LayerEffect::SetKeys(glow_, {{12, 0}, {58, 6}, {12, 6}});
}

void CLayerDrawEffect051::Update() {
    LayerEffect::NextFrame(spriteA_);
    LayerEffect::NextFrame(spriteB_);
    LayerEffect::StepLooping(glow_);
    // Starting over at 32 keeps the value below 8, the number of cells. The limit must match the
    // length given in Init.
    if (++animation_.elapsed >= 32) {
        animation_.elapsed = 0;
        LayerEffect::CountFrame(loops_);
    }
    LayerEffect::CountFrame(frame_);
}

// The order makes the depth: the flames of sprite B go over the background but under the
// foreground picture, while the glow, the animation and the upper flames go on top of it. Blend
// mode 1 is switched on just for the light layers and returned to 0 after them.
void CLayerDrawEffect051::Draw(CRenderDevice& device) {
    const bool p1 = parts1_.IsLoaded();
    // Draws a 160 by 120 cell of the first sheet at 4.02, about 643 by 482, so it fills the screen
    // around its centre.
    auto scene = [&](const RECT& cell, std::uint8_t alpha) {
        if (p1)
            device.DrawTexture3DScale({320, 240, 0}, parts1_, cell, {4.02f, 4.02f}, {80, 60, 0},
                                      alpha);
    };
    scene({0, 0, 160, 120}, 255);
    device.SetBlendMode(1);
    LayerEffect::DrawSpriteScale(device, {771, 0, 0}, spriteB_, {6.375f, 8.476f}, 255);
    device.SetBlendMode(0);
    if (parts2_.IsLoaded())
        device.DrawTexture3D({320, 240, 0}, parts2_, RECT{0, 0, 640, 480}, {320, 240, 0}, 255);
    // The same glow value drives two different cells, this one in normal blending and the next in
    // blend mode 1, so both pulse in step.
    scene({0, 170, 160, 290}, glow_.GetValue());
    const int n = animation_.GetValue();
    if (p1 && n >= 0 && n < 8)
        device.DrawTexture3DScale({241, 391, 0}, parts1_, kAnimation[n], {3.31f, 3.31f},
                                  {114, 17, 0}, 255);
    device.SetBlendMode(1);
    scene({0, 340, 160, 460}, glow_.GetValue());
    const COLOR32 orange(0, 105, 146, 255), clear(0, 0, 0, 0);  // blue, green, red, alpha
    device.DrawRect({0, 0}, {640, 189}, orange, orange, clear, clear);
    // The same flames are drawn twice in the same place, at alpha 127 and then 255, so the second
    // layer adds to the first.
    LayerEffect::DrawSpriteScale(device, {320, -2, 0}, spriteA_, {3.5f, 3.5f}, 127);
    LayerEffect::DrawSpriteScale(device, {320, -2, 0}, spriteA_, {3.5f, 3.5f}, 255);
    device.SetBlendMode(0);
}
