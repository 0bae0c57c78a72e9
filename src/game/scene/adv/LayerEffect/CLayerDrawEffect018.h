#pragma once
// Effect 018: comic-panel cells over a base cell, a white flash, then a
// fade to black that stays.

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect018 : public CLayerDrawEffectBase {
public:
    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage panels_;
    int frame_ = 0;
};
