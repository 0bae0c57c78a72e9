#pragma once
// Effect 003: three tails from three sides, all of them (modes 0-2, the
// sequence entered at frame 0, 10 or 20) or only one (modes 3-5); any
// other mode is mode 0.

#include "CLayerDrawEffectBase.h"
#include "CMistParticleSystem.h"

class CLayerDrawEffect003 : public CLayerDrawEffectBase {
public:
    void Init(int mode);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    bool Allowed(int stream) const;

    QelSDK::CTextuerImage tail_;
    QelSDK::CTextuerImage ring_;
    int cell_[3] = {};
    int frame_ = 0;
    CMistParticleSystem mist_[3];
    int start_ = 0;
    int mode_ = 0;
};
