#pragma once
// Effect 053: two expanding rings, a circle, a white flash and a short
// background animation. Its tracks come to rest at alpha 0, so after frame
// 84 it draws nothing.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect053 : public CLayerDrawEffectBase {
public:
    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    float Ring2Size() const { return ring2Size_.GetValue(); }
    unsigned char Ring2Alpha() const { return ring2Alpha_.GetValue(); }

private:
    QelSDK::CTextuerImage ring_, circle_, parts_;
    CFloatKeyTrack ring1Size_, ring2Size_;
    CByteKeyTrack ring1Alpha_, ring2Alpha_, circleAlpha_, flash_;
    int frame_ = 0;
};
