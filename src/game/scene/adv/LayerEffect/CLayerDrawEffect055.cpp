// Effect 055.
#include "CLayerDrawEffect055.h"

#include "LayerEffectKeys.h"
#include "LayerEffectSprite.h"
#include "QelSDK/Auxiliary/QelText.h"

using namespace QelSDK;

void CLayerDrawEffect055::Init() {
    parts_.Load("adv\\effect\\055\\Parts01.png");
    background_.Load("adv\\effect\\055\\BG01.png");
    blue_.Load(SJIS("adv\\effect\\汎用青Oグラデ.png"));
    LayerEffect::LoadSprite(beam_, "adv\\sprite\\beam01.txt", 1);
    frame_ = 0;
    using LayerEffect::SetKeys;
    // The tracks that end at 700 or 702 grow through the whole effect; the others are timed around
    // the shot on frame 214.
    SetKeys(zoom_, {{1.022f, 0}, {1.15f, 700}});
    SetKeys(innerSize_, {{2, 0}, {2, 8}, {3.18f, 76}});
    // Still until frame 204, then up by 57 percent until 234. Draw multiplies it into the core,
    // the aura, the blue glow and the beam, so they swell together.
    SetKeys(globalSize_, {{1, 0}, {1, 204}, {1.57f, 30}});
    // The second halo is there from the start and fades out by frame 314. This one appears on 234
    // and lasts until 354, so they cross over.
    SetKeys(halo1Size_, {{0, 234}, {0.858f, 0}, {3.339f, 120}});
    SetKeys(halo1Alpha_, {{0, 234}, {255, 0}, {255, 86}, {0, 34}});
    SetKeys(halo2Size_, {{1.238f, 0}, {2.1f, 232}, {4.607f, 72}});
    SetKeys(halo2Alpha_, {{255, 0}, {255, 0}, {255, 258}, {0, 56}});
    SetKeys(coreWidth_, {{2.098f, 0}, {3.031f, 702}});
    SetKeys(coreHeight_, {{2.27f, 0}, {3.28f, 702}});
    SetKeys(auraSize_, {{2.068f, 0}, {2.96f, 702}});
    SetKeys(beamWidth_, {{0.242f, 0}, {0.242f, 214}, {1.574f, 18}});
    SetKeys(beamLength_, {{4.11f, 0}, {4.11f, 214}, {4.42f, 18}});
    SetKeys(burstSize_, {{7.2f, 220}, {21.81f, 6}});
    SetKeys(burstAlpha_, {{0, 220}, {255, 0}, {255, 6}, {0, 52}});
    // The flash peaks on frame 230, so it is already rising when the beam appears.
    SetKeys(flash_, {{0, 208}, {255, 22}, {0, 24}});
}

void CLayerDrawEffect055::Update() {
    for (CFloatKeyTrack* t :
         {&zoom_, &innerSize_, &globalSize_, &halo1Size_, &halo2Size_, &coreWidth_, &coreHeight_,
          &auraSize_, &beamWidth_, &beamLength_, &burstSize_})
        t->Step();
    for (CByteKeyTrack* t : {&halo1Alpha_, &halo2Alpha_, &burstAlpha_, &flash_}) t->Step();
    // The beam's animation steps from the start, although it is first drawn on frame 214.
    LayerEffect::NextFrame(beam_);
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect055::Draw(CRenderDevice& device) {
    const int c = frame_;
    const float g = globalSize_.GetValue(), zoom = zoom_.GetValue();
    const D3DXVECTOR3 centre{320, 240, 0};
    const bool parts = parts_.IsLoaded();
    // A Parts01 cell scaled about its origin; nothing while the sheet is missing.
    auto cell = [&](const D3DXVECTOR3& at, const RECT& source, float sx, float sy, float ox,
                    float oy, std::uint8_t alpha) {
        // Only the cells of this sheet depend on it; the background, the blue glow and the beam
        // are still drawn without it.
        if (parts) device.DrawTexture3DScale(at, parts_, source, {sx, sy}, {ox, oy, 0}, alpha);
    };
    if (background_.IsLoaded())
        device.DrawTexture3DScale(centre, background_, RECT{0, 0, 512, 384}, {1.27f, 1.27f},
                                  {256, 192, 0}, 255);
    cell(centre, {170, 0, 330, 120}, zoom * 4.411f, zoom * 4.411f, 80, 60, 255);
    // The zoom is shared with the picture behind, so the inner cell keeps its place in it while
    // growing by its own track.
    const float inner = innerSize_.GetValue() * zoom * 2.2f;
    cell(centre, {340, 0, 500, 120}, inner, inner, 80, 60, 255);

    device.SetBlendMode(1);
    if (halo1Alpha_.GetValue() != 0) {
        const float s = halo1Size_.GetValue() * 3.454f;
        cell({320.9f, 225, 0}, {0, 130, 150, 229}, s, s, 75, 45, halo1Alpha_.GetValue());
    }
    if (halo2Alpha_.GetValue() != 0) {
        const float s = halo2Size_.GetValue() * 2.2f;
        cell({320.9f, 211, 0}, {0, 130, 150, 225}, s, s, 75, 45, halo2Alpha_.GetValue());
    }
    // The core is drawn in mode 0 so that it covers the halos instead of adding to them.
    device.SetBlendMode(0);
    cell({317, 240, 0}, {150, 130, 290, 200}, coreWidth_.GetValue() * g * 1.1f,
         coreHeight_.GetValue() * g * 1.1f, 70, 20, 255);

    device.SetBlendMode(1);
    // Eight cells in a row, 2 frames each, repeating every 16 frames: counter 21 gives 10 % 8 = 2,
    // so left is 120.
    const int k = (c / 2) % 8;
    cell(centre, {60 * k, 460, 60 * k + 60, 510}, g * 4.334f, g * 4.334f, 30, 25, 127);
    const float aura = auraSize_.GetValue() * g * 1.1f;
    cell(centre, {290, 130, 470, 270}, aura, aura, 90, 70, 188);
    device.SetBlendMode(0);
    // Not scaled by g: this cell keeps its size of about 705 x 529 while the glows under it swell.
    cell(centre, {0, 230, 80, 290}, 8.811f, 8.811f, 40, 30, 255);

    // The blue glow and everything after it stay additive up to the flash.
    device.SetBlendMode(1);
    if (blue_.IsLoaded())
        device.DrawTexture3DScale(centre, blue_, RECT{0, 0, 256, 256}, {g * 3.3088f, g * 2.4398f},
                                  {128, 128, 0}, 255);
    // Turned by a quarter. From frame 234 the width rests at 1.574 * 1.57 * 1.1, about 2.72.
    if (c >= 214)
        LayerEffect::DrawSpriteRotate(
            device, centre, beam_,
            {beamWidth_.GetValue() * g * 1.1f, beamLength_.GetValue() * g * 1.1f}, -1.5707964f,
            255);
    // Shown on the frame before the beam and on the beam's first frame.
    if (c == 213 || c == 214) cell(centre, {130, 300, 258, 428}, 13.63f, 13.63f, 64, 64, 127);
    if (burstAlpha_.GetValue() != 0) {
        const float s = burstSize_.GetValue() * 2;
        cell(centre, {0, 300, 128, 428}, s, s, 64, 64, burstAlpha_.GetValue());
    }
    // The flash comes last and in mode 0, so it covers all the rest.
    device.SetBlendMode(0);
    if (flash_.GetValue() != 0) LayerEffect::DrawFlash(device, flash_.GetValue());
}
