#pragma once
// Effect 054: an awakening. A drifting close-up brightens, eyes open,
// rings rise, sparks fly, white flashes and a blue glow follow; the screen
// blacks out on counters 150 and 151 and shakes from then on. Its tracks
// come to rest by frame 340 and it keeps drawing the rested state.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"
#include "LayerEffectKeys.h"

class CLayerDrawEffect054 : public CLayerDrawEffectBase {
public:
    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    int Counter() const { return frame_; }
    float DriftX() const { return drift_.x; }
    float DriftY() const { return drift_.y; }
    // The eye cell drawn for an eye that opened on `start` (174 or 178),
    // held to the table's last cell while the eye's fade still runs.
    static int EyeCell(int counter, int start);

private:
    void DrawEye(QelSDK::CRenderDevice& device, const CByteKeyTrack& alpha, int start) const;

    QelSDK::CTextuerImage parts_, blue_;
    CByteKeyTrack background_, eye1_, eye2_, ring1Alpha_, ring2Alpha_, ring3Alpha_, ring4Alpha_,
        glow_, flash_, blueAlpha_;
    CFloatKeyTrack sizeA_, sizeB_, ring1Size_, ring2Rise_, ring2Size_, ring3Rise_, ring3Size_,
        ring4Size_;
    LayerEffect::Shake drift_;  // z stays 0
    int frame_ = 0;
};
