#pragma once
// Effect 009: an endless fire scene with two slanted flames, a picture
// over the left side and an uneven orange haze.

#include "CLayerDrawEffectBase.h"
#include "QelSDK/Graphic/QelSprite.h"

class CLayerDrawEffect009 : public CLayerDrawEffectBase {
public:
    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage background_, side_;
    QelSDK::CSprite lower_, upper_;
};
