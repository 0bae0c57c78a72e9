#pragma once
// Effect 002: three tails one after another along a bent path towards the
// viewer, each with its ring, mist burst and flashes.

#include "CLayerDrawEffectBase.h"
#include "CMistParticleSystem.h"

class CLayerDrawEffect002 : public CLayerDrawEffectBase {
public:
    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage tail_;
    QelSDK::CTextuerImage ring_;
    QelSDK::CLinearValue<int> tailTimer_[3];
    CMistParticleSystem mist_[3];
    int frame_ = 0;
};
