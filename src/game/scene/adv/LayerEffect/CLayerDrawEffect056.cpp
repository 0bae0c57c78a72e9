// Effect 056.
#include "CLayerDrawEffect056.h"

#include <cstdio>

#include "LayerEffectKeys.h"

using namespace QelSDK;

void CLayerDrawEffect056::Init(const D3DXVECTOR3& point) {
    for (int k = 0; k < 8; ++k) {
        char path[32];
        std::snprintf(path, sizeof path, "adv\\effect\\056\\%02d.png", k);
        pictures_[k].Load(path);
    }
    // The value runs from 0 to 8 over 64 frames, so elapsed 23 gives picture 23 * 8 / 64 = 2.
    frames_ = {0, 8, 64, 0};
    loops_ = 0;
    point_ = point;
}

void CLayerDrawEffect056::Update() {
    // Wrapping at 64 keeps the value from reaching 8, for which there is no picture.
    if (++frames_.elapsed >= 64) {
        frames_.elapsed = 0;
        LayerEffect::CountFrame(loops_);
    }
}

void CLayerDrawEffect056::Draw(CRenderDevice& device) {
    const int k = frames_.GetValue();
    if (k < 0 || k > 7 || !pictures_[k].IsLoaded()) return;
    // Turned by -25 degrees about the pixel (221, 26), which lands on point_.
    device.DrawTexture3DRotateXYZ(point_, pictures_[k], RECT{0, 0, 256, 256}, {2.56f, 2.56f}, 0, 0,
                                  -0.43633232f, {221, 26, 0}, 255);
}
