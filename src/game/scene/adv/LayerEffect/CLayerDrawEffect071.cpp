// Effect 071.
#include "CLayerDrawEffect071.h"

using namespace QelSDK;

// An unknown preset returns before anything is loaded or changed; a known one goes through
// InitAlpha and from there through Init.
int CLayerDrawEffect071::InitPreset(int preset) {
    LayerEffect::ShowerParams p;
    int alpha = 255;
    if (!LayerEffect::ShowerPreset(preset, p, alpha)) return 0;
    return InitAlpha(p, alpha);
}

int CLayerDrawEffect071::Init(const LayerEffect::ShowerParams& params) {
    picture_.Load("adv\\effect\\071\\parts01.png");
    alpha_ = 255;
    shower_.Init(params);
    return 0;
}

int CLayerDrawEffect071::InitAlpha(const LayerEffect::ShowerParams& params, int alpha) {
    Init(params);
    // Set after Init, which resets it to 255.
    alpha_ = alpha;
    return 0;
}

void CLayerDrawEffect071::Draw(CRenderDevice& device) {
    // The shower gets the blend change as a callback, so this class sets no mode itself and
    // restores none.
    shower_.Draw(device, picture_, alpha_, [](CRenderDevice& d) { d.SetBlendMode(1); });
}
