#pragma once
// Effect 025: two large pieces that hold and then rush in, three smaller
// pieces fading in, then a fade to white that stays.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect025 : public CLayerDrawEffectBase {
public:
    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage parts_;
    int frame_ = 0;  // counted, read by nothing
    CFloatKeyTrack x1_, y1_, s1_, x2_, y2_, r2_;
    CByteKeyTrack a3_, a4_, a5_, white_;
};
