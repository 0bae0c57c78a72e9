#pragma once
// Effect 007: a glowing tail as a curved ribbon of one of five shapes,
// whose picture animates once over a number of frames and then goes. A
// shape outside 0-4, or frames of 0 or fewer, draws nothing.

#include <vector>

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect007 : public CLayerDrawEffectBase {
public:
    void Init(int shape, int frames);
    void BuildRibbon(int shape, int frames);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const std::vector<QelSDK::VERTEX_XYZ_DIFFUSE_TEX1>& Ribbon() const { return ribbon_; }

private:
    QelSDK::CTextuerImage tail_;
    std::vector<QelSDK::VERTEX_XYZ_DIFFUSE_TEX1> ribbon_;
    QelSDK::CLinearValue<int> cellTimer_;
    float rotX_ = 0, rotY_ = 0, rotZ_ = 0;
    QelSDK::D3DXVECTOR3 position_;
    float scale_ = 0;
};
