#pragma once
// Effect 011: a 40-frame sequence of comic-panel cells, then a zoom into
// the last panels while the screen fades to white (which stays). The
// argument 1 mirrors it; any other value draws it as it is.

#include "CLayerDrawEffectBase.h"
#include "QelSDK/Auxiliary/QelLinearValue.h"

class CLayerDrawEffect011 : public CLayerDrawEffectBase {
public:
    void Init(int mirror);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage panels_;
    int frame_ = 0;
    QelSDK::CLinearValue<float> zoom_;
    QelSDK::CLinearValue<unsigned char> white_;
    bool mirrored_ = false;
};
