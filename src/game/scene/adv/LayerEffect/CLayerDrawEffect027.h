#pragma once
// Effect 027: a zoom sequence: a strip, a growing full-screen picture,
// pieces flashing, a zoomed frame mesh and a black centre square. The
// Draw ends in the blend mode its last drawn layer set.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect027 : public CLayerDrawEffectBase {
public:
    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage p1_, p2_;
    int frame_ = 0;  // counted, read by nothing
    CByteKeyTrack layers_[8];
    CFloatKeyTrack zoom_, meshScale_;
};
