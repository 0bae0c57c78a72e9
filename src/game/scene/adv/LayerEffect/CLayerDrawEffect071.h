#pragma once
// Effect 071: a shower of textured particles (rain, snow, sparks) through
// a box, drawn additively (blend mode 1 is left set). From a preset, or
// from twelve script values, or thirteen with the effect alpha.

#include "CLayerDrawEffectBase.h"
#include "CShowerParticleSystem.h"

class CLayerDrawEffect071 : public CLayerDrawEffectBase {
public:
    // Presets 0, 1, 2, 10, 11, 12; another number sets nothing up.
    int InitPreset(int preset);
    int Init(const LayerEffect::ShowerParams& params);
    // As Init, then the effect alpha (0 to 255).
    int InitAlpha(const LayerEffect::ShowerParams& params, int alpha);
    void Update() override { shower_.Update(); }
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const LayerEffect::CShowerParticleSystem& GetShower() const { return shower_; }
    int GetAlpha() const { return alpha_; }

private:
    QelSDK::CTextuerImage picture_;
    LayerEffect::CShowerParticleSystem shower_;
    int alpha_ = 255;
};
