#pragma once
// Effect 006: a steady stream of thin lines that appear at random points
// of a box, fly off in a direction while speeding up, and vanish after 62
// updates. Left out of snapshots by the host.

#include <cstdint>
#include <vector>

#include "CLayerDrawEffectBase.h"

struct Effect006Box {
    std::int32_t xMin, yMin, xMax, yMax, zMin, zMax;
};
static_assert(sizeof(Effect006Box) == 24);

class CLayerDrawEffect006 : public CLayerDrawEffectBase {
public:
    // Reversed ranges (box, lengths, a negative spread) are reported once
    // here and then used in order. A negative rate -r spawns one line every
    // r frames, a positive one r lines a frame.
    void Init(const Effect006Box& box, int dirX, int dirY, int dirZ, float speed, int lengthMin,
              int lengthMax, int rate, int spread);
    void Spawn();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    std::size_t LineCount() const { return lines_.size(); }

private:
    struct Line {
        QelSDK::D3DXVECTOR3 tail, head, velocity;
        int age;
    };
    // A range [low, high) of RandRange, ordered once.
    struct Range {
        int low = 0, high = 0;
    };

    std::vector<Line> lines_;
    int frame_ = 0;
    Range x_, y_, z_, dir_[3], length_;
    float speed_ = 0.0f;
    int rate_ = 0;
    bool capLogged_ = false;
    std::vector<QelSDK::VERTEX_XYZ_DIFFUSE> vertices_;  // reused by Draw
};
