// Effect 061.
#include "CLayerDrawEffect061.h"

using namespace QelSDK;

// Turns a preset into shower parameters and hands them to the other Init, which loads the picture
// and starts the particles.
int CLayerDrawEffect061::Init(int preset) {
    LayerEffect::ShowerParams p;
    int opacity = 255;
    if (!LayerEffect::ShowerPreset(preset, p, opacity)) return 0;
    Init(p);
    // Must follow Init (p), which puts the opacity back to 255.
    opacity_ = static_cast<std::uint8_t>(opacity);
    return 0;
}

int CLayerDrawEffect061::Init(const LayerEffect::ShowerParams& params) {
    picture_.Load("adv\\effect\\061\\parts01.png");
    opacity_ = 255;
    shower_.Init(params);
    return 0;
}

void CLayerDrawEffect061::Draw(CRenderDevice& device) { shower_.Draw(device, picture_, opacity_); }
