#pragma once
// Effect 028: a zoom sequence like 027's with other cells and timings. Its
// tracks are the process-wide ones (LayerEffectTables.h): every Init
// restarts them and every instance's Update steps them. The Draw ends in
// the blend mode its last drawn layer set.

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect028 : public CLayerDrawEffectBase {
public:
    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage p1_, p2_;
    int frame_ = 0;  // counted, read by nothing
};
