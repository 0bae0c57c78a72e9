// Effect 074.
#include "CLayerDrawEffect074.h"

#include "LayerEffectKeys.h"

using namespace QelSDK;

namespace {
// The table begins and ends at 255, so the wrap from entry 9 to entry 0 keeps full alpha for two
// frames, just as entries 4 and 5 keep 0 for two.
constexpr std::uint8_t kBlink[10] = {255, 191, 127, 63, 0, 0, 63, 127, 191, 255};
}

int CLayerDrawEffect074::Init(int variant) {
    // With another variant both pictures stay as they were, and Draw tests each one on its own
    // before using it.
    if (variant == 0) {
        a_.Load("adv\\event\\25\\25_063_86.bmp");
        b_.Load("adv\\event\\25\\25_063_85.bmp");
    } else if (variant == 1) {
        a_.Load("adv\\event\\25\\25_063_88.bmp");
        b_.Load("adv\\event\\25\\25_063_87.bmp");
    }
    counter_ = 0;
    return 0;
}

void CLayerDrawEffect074::Update() { LayerEffect::CountFrame(counter_); }

int CLayerDrawEffect074::GetBlinkAlpha() const { return kBlink[counter_ % 10]; }

void CLayerDrawEffect074::Draw(CRenderDevice& device) {
    const RECT cell{0, 0, 512, 480};
    // Picture A goes first at full alpha, so B blends over it and A shows through as B's alpha
    // drops.
    if (a_.IsLoaded())
        device.DrawTexture3DScale({320, 240, 0}, a_, cell, {1.375f, 1.1f}, {256, 240, 0}, 255);
    if (b_.IsLoaded())
        device.DrawTexture3DScale({320, 240, 0}, b_, cell, {1.375f, 1.1f}, {256, 240, 0},
                                  GetBlinkAlpha());
}
