#pragma once
// Effect 021: a picture wiped in and out through a mask's alpha over 120
// frames. The wipe value is one for the whole process: every instance's
// Init restarts it and every instance's Update advances it.

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect021 : public CLayerDrawEffectBase {
public:
    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    // The shared wipe value, 511 down to 0 over 120 frames.
    static QelSDK::CLinearValue<int>& Wipe();

private:
    QelSDK::CTextuerImage picture_;
    QelSDK::CTextuerImage mask_;
    int frame_ = 0;  // counted, read by nothing
};
