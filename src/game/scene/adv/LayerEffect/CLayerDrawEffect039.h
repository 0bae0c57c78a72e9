#pragma once
// Effect 039: five slanted bars over a background flashing in and out;
// from frame 120 bar 2 alone keeps pulsing (a looping track) while the
// others hold. The Draw ends in the blend mode of the last bar drawn.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect039 : public CLayerDrawEffectBase {
public:
    struct Bar {
        CFloatKeyTrack width, height;
        CByteKeyTrack alpha;
    };

    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const Bar& GetBar(int i) const { return bars_[i]; }
    int GetPhase() const { return phase_; }

private:
    QelSDK::CTextuerImage parts_;
    Bar bars_[5];
    int frame_ = 0;
    int phase_ = 0;
};
