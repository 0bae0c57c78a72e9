#pragma once
// Effect 033: a standing picture with 26 twinkling points that flatten
// after 64 updates and then streak away towards the viewer; points 11, 12
// and 15 aim at the eye.

#include <vector>

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect033 : public CLayerDrawEffectBase {
public:
    struct Point {
        QelSDK::D3DXVECTOR3 position, direction;
        QelSDK::CLinearValue<float> height, speed;
        int state = 0;
        int timer = 0;
        bool aimed = false;
    };

    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const Point& GetPoint(int i) const { return points_[static_cast<std::size_t>(i)]; }

private:
    QelSDK::CTextuerImage picture_;
    int frame_ = 0;
    std::vector<Point> points_;
};
