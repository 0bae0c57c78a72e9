// Effect 048.
#include "CLayerDrawEffect048.h"

#include "LayerEffectKeys.h"
#include "LayerEffectSprite.h"

using namespace QelSDK;

int CLayerDrawEffect048::Init(int variant) {
    variant_ = variant;
    fade_ = {};
    if (variant == 0) {
        a_.Load("adv\\effect\\048\\bg01.png");
        b_.Load("adv\\effect\\048\\bg02.png");
        LayerEffect::LoadSprite(spriteB_, "adv\\effect\\008_009\\sprite.txt", 1);
        fade_ = {51, 0, 6, 0};
    } else if (variant == 1) {
        LayerEffect::LoadSprite(spriteA_, "adv\\effect\\008_009\\sprite.txt", 0);
    }
    return 0;
}

void CLayerDrawEffect048::Update() {
    if (variant_ == 1) {
        LayerEffect::NextFrame(spriteA_);
    } else if (variant_ == 0) {
        LayerEffect::NextFrame(spriteB_);
        LayerEffect::StepPingPong(fade_);
    }
}

void CLayerDrawEffect048::Draw(CRenderDevice& device) {
    if (variant_ == 0) {
        if (a_.IsLoaded())
            device.DrawTexture3DScale({320, 240, 0}, a_, {0, 0, 256, 192}, {2.52f, 2.52f},
                                      {128, 96, 0}, 255);
        LayerEffect::DrawSpriteScale(device, {320, 40, 0}, spriteB_, {5.5f, 7}, 127);
        device.SetBlendMode(1);
        LayerEffect::DrawSpriteScale(device, {320, 40, 0}, spriteB_, {5.5f, 7}, 255);
        device.SetBlendMode(0);
        if (b_.IsLoaded()) {
            device.DrawTexture3DScale({320, -2, 0}, b_, {0, 0, 512, 298}, {1.26f, 1.26f},
                                      {256, 298, 0}, 255);
            device.SetBlendMode(1);
            if (const std::uint8_t f = fade_.GetValue(); f != 0)
                device.DrawTexture3DScale({320, -2, 0}, b_, {0, 0, 512, 298}, {1.26f, 1.26f},
                                          {256, 298, 0}, f);
            device.SetBlendMode(0);
        }
    } else if (variant_ == 1) {
        LayerEffect::DrawSpriteScale(device, {320, -2, 0}, spriteA_, {3.5f, 3.5f}, 127);
        device.SetBlendMode(1);
        LayerEffect::DrawSpriteScale(device, {320, -2, 0}, spriteA_, {3.5f, 3.5f}, 255);
        device.SetBlendMode(0);
        device.SetBlendMode(1);
        const COLOR32 orange(0, 108, 194, 210), clear(0, 0, 0, 0), redOrange(0, 81, 160, 248);
        device.DrawRect({0, 0}, {640, 230}, orange, orange, clear, clear);
        device.DrawRect({0, 140}, {640, 340}, clear, clear, redOrange, redOrange);
        device.SetBlendMode(0);
    }
}
