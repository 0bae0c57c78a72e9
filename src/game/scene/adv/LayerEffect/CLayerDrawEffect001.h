#pragma once
// Effect 001: a glowing tail shoots from a lower corner at the viewer, a
// ring flashes and mist sprays at the opposite corner, and the screen
// flashes white. It runs once and then draws nothing visible.

#include "CLayerDrawEffectBase.h"
#include "CMistParticleSystem.h"

class CLayerDrawEffect001 : public CLayerDrawEffectBase {
public:
    // Side 0 shoots from the lower right, 1 from the lower left; any other
    // side is side 0.
    void Init(int side);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage tail_;
    QelSDK::CTextuerImage ring_;
    QelSDK::CLinearValue<int> tailTimer_;
    int frame_ = 0;
    CMistParticleSystem mist_;
    int side_ = 0;
};
