#pragma once
// Effect 055: a charge-up and beam. A slowly zooming picture, glows that
// grow with the charge, a beam sprite fired from frame 214 with a large
// flash cell on its first two frames, a burst and a white flash. It never
// ends; its slow tracks come to rest after about 700 frames.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"
#include "QelSDK/Graphic/QelSprite.h"

class CLayerDrawEffect055 : public CLayerDrawEffectBase {
public:
    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    int Frame() const { return frame_; }
    float GlobalSize() const { return globalSize_.GetValue(); }
    unsigned char Flash() const { return flash_.GetValue(); }
    unsigned char BurstAlpha() const { return burstAlpha_.GetValue(); }

private:
    QelSDK::CTextuerImage parts_, background_, blue_;
    QelSDK::CSprite beam_;
    CFloatKeyTrack zoom_, innerSize_, globalSize_, halo1Size_, halo2Size_, coreWidth_, coreHeight_,
        auraSize_, beamWidth_, beamLength_, burstSize_;
    CByteKeyTrack halo1Alpha_, halo2Alpha_, burstAlpha_, flash_;
    int frame_ = 0;
};
