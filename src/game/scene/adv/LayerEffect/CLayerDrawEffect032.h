#pragma once
// Effect 032: a full-screen picture with two slanted bars flying in over
// nine frames and resting there.

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect032 : public CLayerDrawEffectBase {
public:
    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage picture_;
    QelSDK::CLinearValue<float> ax_, ay_, bx_, by_;
};
