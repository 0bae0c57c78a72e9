#pragma once
// Effect 037: three large panels that fade in one after another and stay.
// Init (picture set 0 or 1); another set is reported and loads nothing.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect037 : public CLayerDrawEffectBase {
public:
    int Init(int set);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage picture_;
    CByteKeyTrack tracks_[3];
};
