#pragma once
// Effect 042: a shaking 15-frame animation over a background with a glow
// that alternates every two frames; it loops for as long as the layer
// lives.

#include "CLayerDrawEffectBase.h"
#include "LayerEffectKeys.h"

class CLayerDrawEffect042 : public CLayerDrawEffectBase {
public:
    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    int GetAnimationFrame() const { return channel_.GetValue(); }

private:
    QelSDK::CTextuerImage sheet_, parts_;
    int frame_ = 0;
    LayerEffect::Shake shake_;
    QelSDK::CLinearValue<int> channel_;
    int loops_ = 0;
};
