#pragma once
// Effect 062: streaks shooting in random directions across a box at a
// steady speed, the whole field turned about an axis. Init with the
// fifteen script values; it warms up with 20 updates.

#include <vector>

#include "CLayerDrawEffectBase.h"

struct Effect062Params {
    int box[6];  // x1, y1, x2, y2, z1, z2
    int speedMin, speedMax;  // thousandths of a unit per frame
    QelSDK::D3DXVECTOR3 axis;
    int angleDegrees;
    int directionMin, directionMax;  // degrees
    int rate;  // > 0: that many a frame; < 0: one every -rate frames
};

class CLayerDrawEffect062 : public CLayerDrawEffectBase {
public:
    struct Streak {
        QelSDK::D3DXVECTOR3 p[4];  // A, B, C, D
        QelSDK::D3DXVECTOR3 velocity;
    };

    int Init(const Effect062Params& params);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    const std::vector<Streak>& GetStreaks() const { return streaks_; }

private:
    // False when the live cap is reached (logged once).
    bool Spawn();

    QelSDK::CTextuerImage picture_;
    float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0, z1_ = 0, z2_ = 0;
    int speedMin_ = 0, speedMax_ = 0;
    QelSDK::D3DXVECTOR3 axis_{0, 0, 0};
    float angle_ = 0;
    int directionMin_ = 0, directionMax_ = 0;
    int rate_ = 0;
    int frame_ = 0;
    bool capLogged_ = false;
    std::vector<Streak> streaks_;
    std::vector<QelSDK::VERTEX_XYZ_DIFFUSE_TEX1> vertices_;
};
