#pragma once
// The streak field of effects 034 and 062: quads of the streak picture
// spawned at random in a box, each flying along a direction drawn from a
// range, the whole field drawn as one triangle list turned about an axis.
// The field spawns and draws; the effect gives each streak its shape and
// decides how it moves and when it leaves.
//
// Typical use (an effect):
//   Init:   streaks_.Init (params);  then Update () 20 times (the warm-up)
//   Update: std::erase_if (streaks_.Streaks (), ...);  // move or remove
//           streaks_.SpawnByRate (&MakeStreak);         // and count the frame
//   Draw:   streaks_.Draw (device, &centre);  // or nullptr: rotation only
//
// Live streaks are capped at LayerEffect::kLiveItemCap (logged once).

#include <vector>

#include "CLayerDrawEffectBase.h"

namespace LayerEffect {

struct StreakParams {
    int box[6];              // x min, y min, x max, y max, z min, z max
    int speedMin, speedMax;  // thousandths of a unit per frame
    QelSDK::D3DXVECTOR3 axis;
    int angleDegrees;
    int directionMin, directionMax;  // degrees
    int rate;                        // > 0: that many a frame; < 0: one every -rate frames
};

struct Streak {
    QelSDK::D3DXVECTOR3 p[4];  // corners A, B, C, D
    QelSDK::D3DXVECTOR3 velocity;
    int life = 0;  // frames left, for an effect that counts them
};

// One spawn's draws: the point in the box, the speed factor and the
// direction's cosine and sine.
struct StreakSeed {
    float x, y, z, m, c, s;
};

// An effect's streak from its draws and the streak picture's size
// (width above 0).
using MakeStreak = Streak (*)(const StreakSeed& seed, int pictureWidth, int pictureHeight);

// How the box is kept: as the script's integers, or as floats (values
// beyond float precision round, those past INT_MAX stop at it).
enum class StreakBox { kIntegers, kFloats };

class CStreakField {
public:
    // Loads the streak picture; stores the ranges (reversed ones reported
    // once and used in order), the axis normalised (a zero axis stays zero:
    // no rotation), the angle in radians and the rate; frame counter 0, no
    // streaks.
    void Init(const StreakParams& params, StreakBox box = StreakBox::kIntegers);
    // Spawns by the rate (nothing without the picture) and counts the frame.
    void SpawnByRate(MakeStreak make);
    // Nothing without streaks or the picture's texture; else one triangle
    // list in the world `centre` x rotation (the rotation alone for null).
    void Draw(QelSDK::CRenderDevice& device, const QelSDK::D3DXMATRIX* centre);

    std::vector<Streak>& Streaks() { return streaks_; }
    const std::vector<Streak>& GetStreaks() const { return streaks_; }
    const QelSDK::D3DXVECTOR3& GetAxis() const { return axis_; }

private:
    // A streak's width comes from the picture's size: none is made without it.
    bool HasPicture() const { return picture_.IsLoaded() && picture_.GetWidth() > 0; }
    // False when the live cap is reached (logged once); true, adding
    // nothing, without the picture.
    bool Spawn(MakeStreak make);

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

}  // namespace LayerEffect
