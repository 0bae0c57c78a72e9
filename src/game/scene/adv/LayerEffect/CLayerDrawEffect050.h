#pragma once
// Effect 050: a face close-up over a background, a stretching light bar
// and flickering flame bars. The effect statement shows an animation layer
// for 50; the factory (resume data) still makes this effect.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect050 : public CLayerDrawEffectBase {
public:
    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    float BarLength() const { return bar_.GetValue(); }

private:
    QelSDK::CTextuerImage face_, parts1_, parts2_;
    CFloatKeyTrack bar_, flame_;
    int frame_ = 0;
};
