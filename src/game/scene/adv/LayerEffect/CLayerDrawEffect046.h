#pragma once
// Effect 046: five light beams shooting across the screen at different
// angles with hit sparks and yellow flashes; nothing is drawn after about
// 65 frames.

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect046 : public CLayerDrawEffectBase {
public:
    struct Beam {
        QelSDK::CTextuerImage picture;
        QelSDK::CLinearValue<float> head;
        QelSDK::CLinearValue<unsigned char> fade;
        QelSDK::D3DXVECTOR3 position;
        float angle = 0;
        int start = 0;
    };

    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const Beam& GetBeam(int i) const { return beams_[i]; }

private:
    void DrawBeam(QelSDK::CRenderDevice& device, const Beam& beam);

    QelSDK::CTextuerImage parts_, glow_;
    Beam beams_[5];
    QelSDK::CLinearValue<int> sparks_[5];
    QelSDK::CLinearValue<unsigned char> flashes_[5];
    int frame_ = 0;
};
