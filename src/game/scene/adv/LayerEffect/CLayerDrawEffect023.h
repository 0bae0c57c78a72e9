#pragma once
// Effect 023: five ribbon trails sweeping along spline paths, 10 frames
// apart, each showing for 30 frames.

#include <vector>

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect023 : public CLayerDrawEffectBase {
public:
    struct Trail {
        std::vector<QelSDK::VERTEX_XYZ_DIFFUSE_TEX1> vertices;
        QelSDK::CLinearValue<int> animation;  // 0 to 13 over 30 frames
        int delay = 0;
    };

    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const Trail& GetTrail(int i) const { return trails_[i]; }

private:
    QelSDK::CTextuerImage ribbon_;
    Trail trails_[5];
    int frame_ = 0;  // counted, read by nothing
};
