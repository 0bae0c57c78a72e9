#pragma once
// Effect 040: an impact scene: a figure, a blade sweeping in, sparks,
// shaking, blue glows and white flashes; from frame 26 it keeps shaking
// and switching pose every two frames.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"
#include "LayerEffectKeys.h"

class CLayerDrawEffect040 : public CLayerDrawEffectBase {
public:
    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    int GetPose() const { return pose_; }
    const CByteKeyTrack& GetGlow() const { return glow_; }
    const CByteKeyTrack& GetFlash() const { return flash_; }

private:
    QelSDK::CTextuerImage parts_, sparks_[4], glowPicture_;
    int frame_ = 0;
    QelSDK::CLinearValue<unsigned char> background_;
    int pose_ = 0;
    LayerEffect::Shake shake_;
    QelSDK::CLinearValue<float> bladeX_, bladeY_;
    CByteKeyTrack glow_, flash_;
};
