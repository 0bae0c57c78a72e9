#pragma once
// Effect 061: small pictures falling or rising like snow, rain or dust,
// from a preset or from script parameters, in the blend mode the layer
// set. The particles are the shared shower (as effect 071's).
//
// Typical use: Init (preset); or Init (params) then SetOpacity; then
// Update / Draw every frame.

#include <cstdint>
#include <vector>

#include "CLayerDrawEffectBase.h"
#include "CShowerParticleSystem.h"

class CLayerDrawEffect061 : public CLayerDrawEffectBase {
public:
    // Presets 0, 1, 2, 10, 11 and 12 with their opacities; another loads
    // and adds nothing.
    int Init(int preset);
    // Opacity 255 until SetOpacity.
    int Init(const LayerEffect::ShowerParams& params);
    void SetOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    void Update() override { shower_.Update(); }
    void Draw(QelSDK::CRenderDevice& device) override;

    const std::vector<LayerEffect::CShowerParticleSystem::Particle>& GetParticles() const {
        return shower_.GetParticles();
    }
    std::uint8_t GetOpacity() const { return opacity_; }

private:
    QelSDK::CTextuerImage picture_;
    LayerEffect::CShowerParticleSystem shower_;
    std::uint8_t opacity_ = 255;
};
