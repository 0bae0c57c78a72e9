#pragma once
// Effect 056: an eight-picture looping animation at a point, each picture
// shown for 8 frames, for as long as the layer lives.

#include "CLayerDrawEffectBase.h"
#include "QelSDK/Auxiliary/QelLinearValue.h"

class CLayerDrawEffect056 : public CLayerDrawEffectBase {
public:
    void Init(const QelSDK::D3DXVECTOR3& point);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    int Picture() const { return frames_.GetValue(); }

private:
    QelSDK::CTextuerImage pictures_[8];
    QelSDK::CLinearValue<int> frames_;
    int loops_ = 0;
    QelSDK::D3DXVECTOR3 point_{};
};
