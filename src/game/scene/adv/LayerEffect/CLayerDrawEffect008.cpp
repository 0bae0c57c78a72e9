// Effect 008.
#include "CLayerDrawEffect008.h"

#include "LayerEffectFire.h"
#include "LayerEffectSprite.h"

using namespace QelSDK;

namespace {

// A fire scene is layered from still pictures, two looping sprites and three drifting embers. Init
// copies each ember's starting values from the table. Update moves the embers and counts their
// timers down, and Restart puts one back when its timer has run out, so the scene repeats without
// an end. Draw switches to additive blending for the glow and the embers and back again for the
// layers between.
struct EmberStart {
    D3DXVECTOR3 position;
    float speedX, speedY, accelY;
    int timer;
};
constexpr EmberStart kEmbers[3] = {
    {{-23, 80, 0}, 1.0f, 0.64f, -0.002f, 640},
    {{243, 33, 0}, 1.5f, 1.0f, -0.01f, 426},
    {{50, 0, 0}, 2.5f, 2.0f, -0.01f, 200},
};

}  // namespace

void CLayerDrawEffect008::Init() {
    background_.Load(LayerEffect::kFireBackground);
    foreground_.Load("adv\\effect\\008_009\\BG01.png");
    fire_.Load("adv\\effect\\008_009\\Fire.png");
    LayerEffect::LoadSprite(flame_, LayerEffect::kFireSprites, 0);
    LayerEffect::LoadSprite(glow_, LayerEffect::kFireSprites, 1);
    for (int i = 0; i < 3; ++i) {
        Ember& e = embers_[i];
        const EmberStart& s = kEmbers[i];
        e.position = s.position;
        e.speedX = s.speedX;
        e.speedY = s.speedY;
        e.accelY = s.accelY;
        e.timer = s.timer;
        LayerEffect::LoadSprite(e.sprite, "adv\\effect\\008_009\\hirahira.txt", i);
    }
}

// Back to the start; the x speed stays, and the first two time their
// crossing from it.
void CLayerDrawEffect008::Restart(int i) {
    Ember& e = embers_[i];
    const EmberStart& s = kEmbers[i];
    e.position = s.position;
    e.speedY = s.speedY;
    // Needs resetting, because Update may have turned its sign during the last run.
    e.accelY = s.accelY;
    // For the second ember 640 / 1.5 is cut to 426, as in the table. The third keeps 200, the time
    // its rise lasts: 2.0 / 0.01.
    e.timer = i == 2 ? 200 : static_cast<int>(640.0f / e.speedX);
}

void CLayerDrawEffect008::Update() {
    LayerEffect::NextFrame(flame_);
    LayerEffect::NextFrame(glow_);
    for (int i = 0; i < 3; ++i) {
        Ember& e = embers_[i];
        // The restart takes up a whole update without movement, so a timer of 640 repeats every
        // 641 updates.
        if (e.timer == 0) {
            Restart(i);
            continue;
        }
        e.position.x += e.speedX;
        e.position.y += e.speedY;
        e.speedY += e.accelY;
        // An ember does not sink: when its rise has slowed to nothing the acceleration turns round
        // and it speeds up again. The second, losing 0.01 a step from 1.0, gets there after about
        // 100 updates.
        if (e.speedY < 0.0f) {
            e.speedY = 0.0f;
            e.accelY = -e.accelY;
        }
        LayerEffect::NextFrame(e.sprite);
        --e.timer;
    }
}

void CLayerDrawEffect008::Draw(CRenderDevice& device) {
    LayerEffect::DrawFireBackground(device, background_);
    device.SetBlendMode(1);
    // The glow goes on before the foreground, which can then cover parts of it.
    LayerEffect::DrawSpriteScale(device, {320, 40, 0}, glow_, {5.5f, 7.0f}, 255);
    device.SetBlendMode(0);
    // 512 by 384 at 1.25 is 640 by 480, and the point 256, 192 puts its middle at the middle of
    // the screen.
    if (foreground_.IsLoaded())
        device.DrawTexture3DScale({320, 240, 0}, foreground_, RECT{0, 0, 512, 384}, {1.25f, 1.25f},
                                  {256, 192, 0}, 255);
    if (fire_.IsLoaded())
        device.DrawTexture3D({320, 0, 0}, fire_, RECT{257, 256, 320, 512}, {32, 256, 0}, 255);
    LayerEffect::DrawSpriteScale(device, {320, 0, 0}, flame_, {2.6f, 2.6f}, 255);
    device.SetBlendMode(1);
    for (const Ember& e : embers_) LayerEffect::DrawSprite(device, e.position, e.sprite, 255);
    device.SetBlendMode(0);
    // Drawn last, so it lies over the flame and the embers too.
    LayerEffect::DrawHaze(device, 0, 0, 255, 255);
}
