#pragma once
// Effect 016: a banner that grows from small to full size in three fading
// layers, and a cell that swells to many times its size.

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect016 : public CLayerDrawEffectBase {
public:
    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage banner_;
    int frame_ = 0;
};
