#pragma once
// Effect 012: a 36-frame sequence of comic-panel cells flashing in turn,
// seen through its own pixel camera (mode 1 from behind, mirrored); mode 2
// or more draws in the layer's current view.

#include "CLayerDrawEffectBase.h"
#include "QelSDK/Graphic/QelCamera.h"

class CLayerDrawEffect012 : public CLayerDrawEffectBase {
public:
    void Init(int mode);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage panels_;
    QelSDK::CCamera camera_;
    int frame_ = 0;
    int mode_ = 0;
};
