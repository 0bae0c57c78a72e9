#pragma once
// Effect 041: an explosion: a zooming picture split in two, a spinning
// light, three blast animations with rings, white flashes, then a
// dark-blue fade; nothing is drawn after about frame 136.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"
#include "LayerEffectKeys.h"

// One blast of effect 041: five puffs playing the blast frames under a
// growing scale, and a ring.
class CEffect041Blast {
public:
    void Init();
    void Update();
    void Draw(QelSDK::CRenderDevice& device, const LayerEffect::Shake& camera);

private:
    struct Puff {
        CFloatKeyTrack width, height;
        CByteKeyTrack gate;
        QelSDK::CLinearValue<int> frame;
    };
    QelSDK::CTextuerImage parts_, frames_[5];
    int counter_ = 0;
    CFloatKeyTrack drop_, size_;
    Puff puffs_[5];
    QelSDK::CLinearValue<float> ring_;
};

class CLayerDrawEffect041 : public CLayerDrawEffectBase {
public:
    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    int GetPhase() const { return phase_; }

private:
    void DrawDark(QelSDK::CRenderDevice& device);

    QelSDK::CTextuerImage parts_;
    int phase_ = 0;
    int frame_ = 0;
    CFloatKeyTrack light_;
    QelSDK::CLinearValue<float> lightAngle_, zoom_;
    CByteKeyTrack white_;
    QelSDK::CLinearValue<unsigned char> dark_;
    LayerEffect::Shake picture_, camera_;
    CEffect041Blast blasts_[3];
};
