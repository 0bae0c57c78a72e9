#pragma once
// Effect 048: a fire scene. Variant 0: a background with rising flames
// and a foreground pulsing on a ping-pong fade; variant 1: large flames
// between orange glows; any other variant loads and draws nothing.

#include "CLayerDrawEffectBase.h"
#include "QelSDK/Graphic/QelSprite.h"

class CLayerDrawEffect048 : public CLayerDrawEffectBase {
public:
    int Init(int variant);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const QelSDK::CLinearValue<unsigned char>& GetFade() const { return fade_; }

private:
    QelSDK::CTextuerImage a_, b_;
    QelSDK::CSprite spriteA_, spriteB_;
    QelSDK::CLinearValue<unsigned char> fade_;
    int variant_ = 0;
};
