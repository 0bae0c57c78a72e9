#pragma once
// Effect 020: comic-panel cells flashing on key lists, one growing on a
// float track, one enlarged at a corner, a white flash; mode 0 normal,
// 1 mirrored, any other only the flash.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect020 : public CLayerDrawEffectBase {
public:
    void Init(int mode);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage panels_;
    CByteKeyTrack tracks_[8];
    CFloatKeyTrack grow_;
    int mode_ = 0;
    int frame_ = 0;
};
