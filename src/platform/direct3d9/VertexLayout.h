#pragma once
// Inside the Direct3D 9 layer: flexible vertex formats read into the one
// vertex record the GL pipeline draws, and the matrix arithmetic.

#include <cstdint>

#include "platform/direct3d9/D3D9Types.h"

namespace platform::d3d9 {

inline constexpr int kTexSets = 4;

// What a flexible vertex format holds, with byte offsets.
struct VertexLayout {
    bool valid = false;
    bool pretransformed = false;   // XYZRHW
    int betas = 0;                 // blend values after the position
    bool lastBetaIndices = false;  // the last blend value is four bone indices
    int normal = -1, diffuse = -1;
    int texCount = 0;
    int tex[8] = {};
    int texSize[8] = {};  // floats per set
    UINT size = 0;
};

VertexLayout ParseFvf(DWORD fvf);

// The record drawn: clip or object position, normal, RGBA colour bytes and
// the first texture-coordinate sets.
struct GlVertex {
    float position[4];
    float normal[3];
    std::uint8_t color[4];
    float tex[kTexSets][2];
};

D3DMATRIX Identity();
// a × b in Direct3D's row-vector convention (a acts first).
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b);

}  // namespace platform::d3d9
