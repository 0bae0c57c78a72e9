#pragma once
// Effect 008: an endless fire scene with a flame column, a glow, three
// drifting embers and an orange haze rising from the bottom.

#include "CLayerDrawEffectBase.h"
#include "QelSDK/Graphic/QelSprite.h"

class CLayerDrawEffect008 : public CLayerDrawEffectBase {
public:
    struct Ember {
        QelSDK::D3DXVECTOR3 position;
        float speedX = 0, speedY = 0, accelY = 0;
        QelSDK::CSprite sprite;
        int timer = 0;
    };

    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const Ember& GetEmber(int i) const { return embers_[i]; }

private:
    void Restart(int i);

    QelSDK::CTextuerImage background_, foreground_, fire_;
    QelSDK::CSprite flame_, glow_;
    Ember embers_[3];
};
