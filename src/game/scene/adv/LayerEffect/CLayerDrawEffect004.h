#pragma once
// Effect 004: an endless rush. A full-screen background, six bands of
// speed lines jumping leftwards every frame and two shaking sprite groups.

#include "CLayerDrawEffectBase.h"
#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Graphic/QelSprite.h"

class CLayerDrawEffect004 : public CLayerDrawEffectBase {
public:
    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    struct Group {
        QelSDK::CSprite main;
        QelSDK::CSprite sub[3];
        QelSDK::D3DXVECTOR3 shake;
    };
    struct Band {
        QelSDK::CLinearValue<float> scroll;
        int cycles = 0;  // counted, read by nothing
    };

    QelSDK::CTextuerImage lines_;
    QelSDK::CTextuerImage background_;
    Group groups_[2];
    Band bands_[6];
};
