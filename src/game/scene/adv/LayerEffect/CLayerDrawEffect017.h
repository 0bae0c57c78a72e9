#pragma once
// Effect 017: an event picture that slides and zooms over a white half
// screen, a growing blue glow, and a white strobe that runs for as long
// as the layer lives.

#include "CLayerDrawEffectBase.h"
#include "QelSDK/Auxiliary/QelLinearValue.h"

class CLayerDrawEffect017 : public CLayerDrawEffectBase {
public:
    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage picture_;
    QelSDK::CTextuerImage gradient_;
    int frame_ = 0;
    QelSDK::CLinearValue<float> glowX_, glowY_, pictureScaleX_, pictureScaleY_, pictureX_;
};
