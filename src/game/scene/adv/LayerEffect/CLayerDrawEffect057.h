#pragma once
// Effect 057: eleven light pillars that slide into place in 3-D, pause for
// two frames and then drop away by 1500 units over 30 frames, after which
// they stay out of sight. The pillars write depth, so they hide one
// another where they cross.

#include "CLayerDrawEffectBase.h"
#include "QelSDK/Auxiliary/QelLinearValue.h"

class CLayerDrawEffect057 : public CLayerDrawEffectBase {
public:
    static constexpr int kPillars = 11;

    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    // 0 sliding, 1 the pause before the drop, 2 dropping (for good).
    int Phase() const { return phase_; }
    float Slide(int pillar) const { return slides_[pillar].GetValue(); }
    float Drop() const { return drop_.GetValue(); }

private:
    QelSDK::CTextuerImage texture_;
    QelSDK::CLinearValue<float> slides_[kPillars];
    QelSDK::CLinearValue<float> drop_;
    int phase_ = 0;
};
