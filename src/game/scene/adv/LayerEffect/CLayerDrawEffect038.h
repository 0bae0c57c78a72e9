#pragma once
// Effect 038: a tall background with a dragon and two streams of glowing
// balls rising from points read out of an 8-bit mask bitmap (index 1 for
// the first stream, 2 for the second). Init (variant 0 or 1); another
// variant loads nothing and makes no ball.

#include <list>
#include <string>
#include <vector>

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect038 : public CLayerDrawEffectBase {
public:
    struct Ball {
        QelSDK::D3DXVECTOR3 position, velocity;
        QelSDK::CLinearValue<unsigned char> alpha;
    };
    struct Point {
        int x, y;
    };

    int Init(int variant);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const std::list<Ball>& GetBalls(int list) const { return list == 1 ? balls1_ : balls2_; }
    const std::vector<Point>& GetPoints(int list) const { return list == 1 ? points1_ : points2_; }

private:
    void ReadMask(const std::string& path);
    void MakeBall(const std::vector<Point>& points, std::list<Ball>& balls);
    void UpdateBalls(std::list<Ball>& balls);
    void DrawBalls(QelSDK::CRenderDevice& device, const std::list<Ball>& balls);
    bool Known() const { return variant_ == 0 || variant_ == 1; }

    QelSDK::CTextuerImage background_, dragon_, line_;
    int variant_ = 0;
    QelSDK::CLinearValue<unsigned char> pulse_;
    std::list<Ball> balls1_, balls2_;
    std::vector<Point> points1_, points2_;
    int timerA_ = 0, timerB_ = 0;
    int intervalA_ = 0, intervalB_ = 0;
};
