#pragma once
// Effect 034: a shower of textured streaks (rain or speed lines) spawned in
// a box, flying along a direction range and speeding up, the whole set
// turned about an axis. Init (preset 0 or 1), or Init with the fifteen
// script values; both warm up with 20 updates.

#include <vector>

#include "CLayerDrawEffectBase.h"

struct Effect034Params {
    int box[6];  // x min, y min, x max, y max, z min, z max
    int speedMin, speedMax;  // thousandths of a unit per frame
    QelSDK::D3DXVECTOR3 axis;
    int angleDegrees;
    int directionMin, directionMax;  // degrees
    int rate;  // > 0: that many a frame; < 0: one every -rate frames
};

class CLayerDrawEffect034 : public CLayerDrawEffectBase {
public:
    struct Streak {
        QelSDK::D3DXVECTOR3 p[4];
        QelSDK::D3DXVECTOR3 velocity;
        int life = 0;
    };

    // Presets 0 and 1 (rate 20 or 60); any other preset spawns nothing.
    int Init(int preset);
    int Init(const Effect034Params& params);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const std::vector<Streak>& GetStreaks() const { return streaks_; }
    const QelSDK::D3DXVECTOR3& GetAxis() const { return axis_; }

private:
    // False when the live cap is reached (logged once).
    bool Spawn();

    QelSDK::CTextuerImage picture_;
    int xMin_ = 0, xMax_ = 0, yMin_ = 0, yMax_ = 0, zMin_ = 0, zMax_ = 0;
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
