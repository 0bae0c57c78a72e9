#pragma once
// Effect 013: a cut-in scene (disc, swinging bar, black border, two
// sprites, blue gradient, white flash) seen through its own camera from
// one of four views. A view outside 0-3 is reported when made and then
// draws nothing.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"
#include "QelSDK/Graphic/QelCamera.h"
#include "QelSDK/Graphic/QelSprite.h"

class CLayerDrawEffect013 : public CLayerDrawEffectBase {
public:
    void Init(int view);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage panels_;
    QelSDK::CTextuerImage gradient_;
    QelSDK::CSprite sprite_;
    QelSDK::CCamera camera_;
    int frame_ = 0;
    QelSDK::CLinearValue<float> swing_;
    CByteKeyTrack flash_;
    bool validView_ = false;
};
