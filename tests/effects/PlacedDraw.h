#pragma once
// Reads back what a placed picture draw of the render device asked for,
// from the recording driver's draw: the position (the device offsets it by
// half a pixel), the cell in texels, the scale and the alpha. Effects are
// pinned by rows of these.

#include <cmath>
#include <cstdint>
#include <vector>

#include "RecordingVideoCardDriver.h"

namespace qeltest {

struct Placed {
    bool textured = false;  // a picture quad (else a rectangle or a list)
    QelSDK::ITextuerBuffer* texture = nullptr;
    float x = 0, y = 0, z = 0;                  // the position given
    int left = 0, top = 0, right = 0, bottom = 0;  // the cell
    float sx = 1, sy = 1;                       // scale (unrotated draws)
    int alpha = 0;
    std::uint32_t color = 0;  // first vertex, for screen rectangles
};

inline Placed ReadPlaced(const RecordedDraw& d) {
    Placed p;
    if (d.kind == "DrawRect2D" && d.VertexCount() > 0) {  // a screen rectangle
        p.color = d.Vertex<QelSDK::VERTEX_XYZRHW_DIFFUSE>(0).color;
        p.alpha = static_cast<int>(p.color >> 24);
        return p;
    }
    if (d.kind != "DrawPrimitiveUP" || d.stride != 24 || d.VertexCount() != 4) return p;
    p.textured = d.texture != nullptr;
    p.texture = d.texture;
    p.x = d.world(3, 0) + 0.5f;
    p.y = d.world(3, 1) - 0.5f;
    p.z = d.world(3, 2);
    p.sx = d.world(0, 0);
    p.sy = d.world(1, 1);
    const auto& v0 = d.Vertex<QelSDK::VERTEX_XYZ_DIFFUSE_TEX1>(0);
    const auto& v3 = d.Vertex<QelSDK::VERTEX_XYZ_DIFFUSE_TEX1>(3);
    p.color = v0.color;
    p.alpha = static_cast<int>(v0.color >> 24);
    if (d.texture) {
        const float w = static_cast<float>(d.texture->GetWidth());
        const float h = static_cast<float>(d.texture->GetHeight());
        p.left = static_cast<int>(std::lround(v0.u * w));
        p.top = static_cast<int>(std::lround(v0.v * h));
        p.right = static_cast<int>(std::lround(v3.u * w));
        p.bottom = static_cast<int>(std::lround(v3.v * h));
    }
    return p;
}

inline std::vector<Placed> ReadPlaced(const std::vector<RecordedDraw>& draws) {
    std::vector<Placed> out;
    for (const auto& d : draws) out.push_back(ReadPlaced(d));
    return out;
}

}  // namespace qeltest
