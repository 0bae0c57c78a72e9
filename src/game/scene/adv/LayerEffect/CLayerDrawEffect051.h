#pragma once
// Effect 051: a flame scene. Background, rising flames, a foreground
// picture, a looping eight-frame animation, a glow and an orange top
// gradient, for as long as the layer lives.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"
#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Graphic/QelSprite.h"

class CLayerDrawEffect051 : public CLayerDrawEffectBase {
public:
    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    int AnimationFrame() const { return animation_.GetValue(); }
    unsigned char Glow() const { return glow_.GetValue(); }

private:
    QelSDK::CTextuerImage parts1_, parts2_;
    CByteKeyTrack glow_;
    QelSDK::CSprite spriteA_, spriteB_;
    QelSDK::CLinearValue<int> animation_;
    int loops_ = 0;
    int frame_ = 0;
};
