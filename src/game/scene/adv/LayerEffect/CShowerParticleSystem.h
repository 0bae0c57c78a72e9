#pragma once
// A shower of textured particles (rain, snow, dust, sparks) falling or
// rising through a box, as effects 061 and 071 show it: particles fade in
// over 60 frames, fly straight, and fade out over 60 frames once they
// leave the box. Each is a picture-sized quad facing the viewer.
//
// Typical use (an effect):
//   Init:   ShowerParams p; ... or ShowerPreset (n, p, alpha); shower_.Init (p);
//   Update: shower_.Update ();
//   Draw:   shower_.Draw (device, picture, alpha);   // one triangle list
//
// Live particles are capped at LayerEffect::kLiveItemCap (logged once).

#include <cstdint>
#include <vector>

#include "CLayerDrawEffectBase.h"

namespace LayerEffect {

struct ShowerParams {
    // x min, start y, x max, lower y, z min, z max
    int xMin = 0, startY = 0, xMax = 0, lowerY = 0, zMin = 0, zMax = 0;
    float speed = 0;  // units per frame
    float angle = 0;  // direction, radians
    float size = 0;   // a scale of the picture
    int rate = 0;     // n > 0: n a frame; n < 0: one every |n| frames
    int mode = 0;     // 0 falls through y, 1 through z
    int warmUp = 0;   // frames run before the first (rate < 0 only; negative: 600)
};

// The presets 0, 1, 2, 10, 11 and 12; false (nothing set) for another
// number. `alpha` gets the preset's effect alpha.
bool ShowerPreset(int preset, ShowerParams& params, int& alpha);

class CShowerParticleSystem {
public:
    struct Particle {
        QelSDK::D3DXVECTOR3 position{}, velocity{};
        QelSDK::CLinearValue<unsigned char> alpha;
        int state = 0;  // 0 fading in, 1 flying, 2 fading out
    };

    // Stores the parameters and warms the shower up. A mode other than 0
    // or 1 makes no particles (nothing defines where they start or leave).
    void Init(const ShowerParams& params);
    void Update();
    // Nothing while the list is empty or the picture is not loaded; else
    // `before` runs (the effect's blend mode), then one triangle list.
    void Draw(QelSDK::CRenderDevice& device, const QelSDK::CTextuerImage& picture, int alpha,
              void (*before)(QelSDK::CRenderDevice&) = nullptr);

    const std::vector<Particle>& GetParticles() const { return particles_; }
    const ShowerParams& GetParams() const { return params_; }

private:
    bool Make(int age);

    ShowerParams params_;
    std::vector<Particle> particles_;
    std::vector<QelSDK::VERTEX_XYZ_DIFFUSE_TEX1> vertices_;
    int frame_ = 0;
    bool capLogged_ = false;
};

}  // namespace LayerEffect
