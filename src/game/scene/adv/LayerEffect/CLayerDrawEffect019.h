#pragma once
// Effect 019: comic-panel cells flashing on key lists, one turned and
// enlarged, white flashes, ending on a white screen that stays.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect019 : public CLayerDrawEffectBase {
public:
    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const CByteKeyTrack& GetTrack(int i) const { return tracks_[i]; }

private:
    QelSDK::CTextuerImage panels_;
    CByteKeyTrack tracks_[8];
    int frame_ = 0;
};
