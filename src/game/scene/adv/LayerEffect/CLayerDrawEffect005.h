#pragma once
// Effect 005: a one-shot scene. Two objects fly in from the left and burst
// into impact sprites where they stop, the character picture flashes, a
// picture flash and an explosion follow, and the screen goes white and
// back. Afterwards the background, the character and the impacts stay.

#include "CLayerDrawEffectBase.h"
#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Graphic/QelSprite.h"

class CLayerDrawEffect005 : public CLayerDrawEffectBase {
public:
    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    // Whether object k (0, 1) has arrived: its position is at its target.
    bool IsFinished(int k) const;

private:
    struct Object {
        QelSDK::CLinearValue<float> position;
        QelSDK::CSprite sprite;
    };

    QelSDK::CTextuerImage background_;
    QelSDK::CTextuerImage flash_;
    QelSDK::CTextuerImage character_;
    Object objects_[2];
    QelSDK::CSprite impactA_[4];
    QelSDK::CSprite impactB_[4];
    QelSDK::CSprite explosion_;
    int frame_ = 0;
};
