#pragma once
// Effect 043: a looping 23-frame background animation with a slanted light
// strip; mode 0 steady, 1 flickering at random, any other mode hides the
// strip. The strip sheets are "adv\effect\043\strip00_16.png" and
// "adv\effect\043\strip17_22.png".

#include "CLayerDrawEffectBase.h"
#include "LayerEffectKeys.h"

class CLayerDrawEffect043 : public CLayerDrawEffectBase {
public:
    int Init(int mode);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const QelSDK::CLinearValue<unsigned char>& GetAlpha() const { return alpha_; }

private:
    QelSDK::CTextuerImage strips_[2], backgrounds_[2];
    QelSDK::CLinearValue<int> channel_;
    int loops_ = 0;
    LayerEffect::Shake shake_;
    int mode_ = 0;
    QelSDK::CLinearValue<unsigned char> alpha_;
};
