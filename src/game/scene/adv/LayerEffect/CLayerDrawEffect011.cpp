// Effect 011.
#include "CLayerDrawEffect011.h"

#include <climits>

#include "LayerEffectTimed.h"

using namespace QelSDK;
using LayerEffect::TimedAlpha;
using LayerEffect::TimedLayer;

namespace {

// Plays a picture sequence from a single frame counter. Update advances the counter and, once it
// has reached 40, also steps the zoom and the white fade; Draw derives f, the count less one, and
// each layer tests f against its own window or table. Draw changes no state, so drawing twice
// between updates gives the same picture. Layers overlap in call order, with the blend mode
// switched between them.
constexpr std::uint8_t kFirstCell[4] = {64, 128, 176, 255};  // f = 5-8
struct Swing {
    float x, y, angle;
};
constexpr Swing kSwing[5] = {{729.2f, 324.8f, -0.1919862f},
                             {609.2f, 340.4f, -0.3141593f},
                             {489.2f, 356.0f, -0.4537856f},
                             {408, 298, -0.2268928f},
                             {320, 240, 0}};  // f = 3-7
constexpr std::uint8_t kT5[] = {255, 160, 128, 64,  0,   40,  85,  126, 170, 206, 255,
                                160, 128, 64,  0,   64,  128, 160, 255, 160, 128, 64,
                                0,   64,  128, 160, 255, 128, 0,   128, 255, 128, 0,
                                128, 255, 128, 0,   128, 255, 128, 0,   0};
constexpr std::uint8_t kFadeIn[6] = {0, 40, 85, 126, 170, 206};  // f = 1-6
constexpr std::uint8_t kT8[] = {0,   128, 255, 160, 128, 64,  0,   42,  85,  85,  170, 208,
                                255, 128, 0,   128, 255, 128, 0,   64,  128, 160, 255, 128,
                                0,   128, 255, 128, 0,   64,  128, 160, 255, 160, 128, 64,
                                0,   64,  128, 160, 255, 160, 128, 64,  0,   0};
// The table length sets how long a layer lasts: from f = 9, 42 entries run to f = 50 and 46
// entries to f = 54. A dropped or extra value would shift the timing.
static_assert(sizeof kT5 == 42 && sizeof kT8 == 46);

}  // namespace

void CLayerDrawEffect011::Init(int mirror) {
    panels_.Load("adv\\effect\\011\\Parts01.png");
    frame_ = 0;
    zoom_ = {1.0f, 5.16f, 30, 0};
    white_ = {0, 255, 28, 0};
    mirrored_ = mirror == 1;
}

void CLayerDrawEffect011::Update() {
    // The test comes before the increment, so the first step happens in the 41st update. Until
    // then the zoom stays at 1.0 and the white at 0.
    if (frame_ >= 40) {
        zoom_.Step();
        white_.Step();
    }
    if (frame_ < INT_MAX) ++frame_;
}

void CLayerDrawEffect011::Draw(CRenderDevice& device) {
    const int f = frame_ - 1;
    // Mirroring takes three changes that must stay together: a negative x scale, x taken from 640
    // (489.2 becomes 150.8) and a negated angle.
    const float side = mirrored_ ? -1.0f : 1.0f;
    const D3DXVECTOR2 S{4.05f * side, 4.05f};
    // Until the zoom starts this equals the fixed 4.05, which makes a 160 by 120 cell 648 by 486,
    // slightly over the 640 by 480 screen. At the end it is about 20.9.
    const float zoom = 4.05f * zoom_.GetValue();
    const D3DXVECTOR2 Z{zoom * side, zoom};
    const D3DXVECTOR3 origin{80, 60, 0}, centre{320, 240, 0};
    const bool loaded = panels_.IsLoaded();
    auto cell = [&](const RECT& r, const D3DXVECTOR2& scale, std::uint8_t alpha) {
        if (loaded) device.DrawTexture3DScale(centre, panels_, r, scale, origin, alpha);
    };

    if (f >= 5 && f <= 8) cell({0, 0, 160, 120}, S, kFirstCell[f - 5]);
    if (f >= 3 && f <= 7 && loaded) {
        const Swing& s = kSwing[f - 3];
        const float x = mirrored_ ? 640.0f - s.x : s.x;
        device.DrawTexture3DRotateScale({x, s.y, 0}, panels_, RECT{170, 0, 330, 120}, S,
                                        s.angle * side, {0, 0, 1}, origin, 255);
    }
    // Switches every two frames: 0 at f = 9, 1 at 10 and 11, 0 at 12 and 13. It picks between two
    // cells below and adds a second pass of one of them.
    const int h = (f / 2) % 2;
    if (f >= 9) cell({340, 0, 510, 120}, Z, 255);
    device.SetBlendMode(1);
    if (f >= 9) cell(h == 0 ? RECT{0, 130, 160, 250} : RECT{170, 130, 330, 250}, Z, 255);
    device.SetBlendMode(0);
    // Drawn at alpha 0 too, as long as the table runs.
    const int a5 = TimedAlpha(f, 9, kT5);
    if (a5 >= 0) cell({340, 130, 500, 250}, Z, static_cast<std::uint8_t>(a5));
    device.SetBlendMode(1);
    if (f >= 9 && h == 1) cell({170, 130, 330, 250}, Z, 255);
    if (f >= 1) cell({0, 260, 160, 380}, Z, f <= 6 ? kFadeIn[f - 1] : 255);
    std::uint8_t a = 0;
    if (TimedLayer(f, 9, kT8, a)) cell({170, 260, 330, 380}, Z, a);
    device.SetBlendMode(0);
    if (frame_ > 39) LayerEffect::DrawFlash(device, white_.GetValue());
}
