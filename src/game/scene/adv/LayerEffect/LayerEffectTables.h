#pragma once
// The process-wide tables of the layer effects: the two screen meshes, the
// streak schedule and the key tracks that effect 028 keeps as globals.
// Built once before the entry function runs; never changed afterwards
// (the tracks excepted, which effect 028 resets and steps).

#include <array>

#include "CKeyTrack.h"
#include "QelSDK/Graphic/QelFVF.h"

namespace LayerEffect {

// A triangle list of ten triangles covering (-320, -240)-(320, 240) at
// z = 0, white with alpha 0, texture coordinates in a 512 x 512 picture.
using ScreenMesh = std::array<QelSDK::VERTEX_XYZ_DIFFUSE_TEX1, 30>;
const ScreenMesh& GetScreenMesh1();  // effect 027
const ScreenMesh& GetScreenMesh2();  // effect 028

// One streak of effect 029. The two zero floats are kept for the layout
// and read by nothing.
struct StreakRow {
    int spawnFrame;
    int kind;  // which of three cells the streak shows
    float startX, startY, startZero;
    float endX, endY, endZero;
    float angle;  // radians
    float scale;
    int frames;
};
inline constexpr int kStreakRows = 15;
// Start y is completed at start-up so that each path rises at its angle.
const std::array<StreakRow, kStreakRows>& GetStreakSchedule();

// Effect 028's tracks: shared by every instance of the effect.
struct Effect028Tracks {
    std::array<CByteKeyTrack, 9> bytes;
    std::array<CFloatKeyTrack, 2> floats;
};
Effect028Tracks& GetEffect028Tracks();

}  // namespace LayerEffect
