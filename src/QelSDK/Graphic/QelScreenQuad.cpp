/*
 * Turns a rectangle, scale, origin, optional rotation and up to four colours into four
 * ready-to-draw corner vertices. Both public functions get their corner offsets from the same
 * helper, which rotates about the anchor, and then add the anchor, the half-pixel shift and a
 * colour per corner. Offsets, texture coordinates and colours share one index order, so changing
 * that order in one place means changing it in all.
 */
#include "QelSDK/Graphic/QelScreenQuad.h"

#include <cmath>

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

namespace {

struct Offset {
    float x, y;
};

// The four corner offsets from the anchor, rotated when asked.
void CornerOffsets(Offset out[4], float w, float h, const D3DXVECTOR2& scale,
                   const SCREENQUADROTATION* rotation, const D3DXVECTOR2& origin) {
    // The origin is scaled with the size, so it stays the fixed point: with w 16, scale 2 and
    // origin 8, left is -16 and right is 32 - 16 = 16.
    float left = -origin.x * scale.x, top = -origin.y * scale.y;
    float right = w * scale.x - origin.x * scale.x, bottom = h * scale.y - origin.y * scale.y;
    out[0] = {left, top};
    out[1] = {right, top};
    out[2] = {left, bottom};
    out[3] = {right, bottom};
    if (!rotation) return;
    const D3DXVECTOR3& a = rotation->axis;
    float squared = a.x * a.x + a.y * a.y + a.z * a.z;
    const char* message = SJIS("回転軸が正規化されていません, %f,%f,%f");
    // A condition that is true raises the report. The band around 1 leaves room for rounding, and
    // the matrix below is built from the axis either way.
    AssertReport(QEL_HERE, squared > 1.1f, message, a.x, a.y, a.z);
    AssertReport(QEL_HERE, squared < 0.9f, message, a.x, a.y, a.z);
    float c = std::cos(rotation->angle), s = std::sin(rotation->angle);
    // The angle is in radians. For the default axis (0, 0, 1) this gives m00 = c, m01 = s, m10 =
    // -s, m11 = c, so a quarter turn takes (1, 0) to (0, -1), which is upwards on screen. An axis
    // with an x or y part flattens the quad, since depth is dropped.
    float m00 = c + (1.0f - c) * a.x * a.x;
    float m01 = (1.0f - c) * a.x * a.y + s * a.z;
    float m10 = (1.0f - c) * a.x * a.y - s * a.z;
    float m11 = c + (1.0f - c) * a.y * a.y;
    for (int i = 0; i < 4; ++i) {
        Offset d = out[i];
        out[i] = {m00 * d.x + m01 * d.y, m10 * d.x + m11 * d.y};
    }
}

// Texel 16 of a 64 texel side gives 0.25; a size of 0 gives 0 instead of a division by zero.
float TexCoord(std::int32_t texel, std::uint32_t size) {
    return size == 0 ? 0.0f : static_cast<float>(texel) / static_cast<float>(size);
}

}  // namespace

void MakeScreenQuad(VERTEX_XYZRHW_DIFFUSE_TEX1 corners[4], const D3DXVECTOR2& anchor,
                    const RECT& source, std::uint32_t textureWidth, std::uint32_t textureHeight,
                    const D3DXVECTOR2& scale, const SCREENQUADROTATION* rotation,
                    const D3DXVECTOR2& origin, const COLOR32* c0, const COLOR32* c1,
                    const COLOR32* c2, const COLOR32* c3) {
    float w = static_cast<float>(source.right - source.left);
    float h = static_cast<float>(source.bottom - source.top);
    Offset offsets[4];
    CornerOffsets(offsets, w, h, scale, rotation, origin);
    float uL = TexCoord(source.left, textureWidth), uR = TexCoord(source.right, textureWidth);
    float vT = TexCoord(source.top, textureHeight), vB = TexCoord(source.bottom, textureHeight);
    const float us[4] = {uL, uR, uL, uR};
    const float vs[4] = {vT, vT, vB, vB};
    const COLOR32* colors[4] = {c0, c1, c2, c3};
    for (int i = 0; i < 4; ++i) {
        // An anchor x of 100 with offset 0 lands on 99.5. A null colour pointer gives 0, which is
        // black with zero alpha.
        corners[i] = {anchor.x + offsets[i].x - 0.5f,
                      anchor.y + offsets[i].y - 0.5f,
                      0.0f,
                      1.0f,
                      colors[i] ? colors[i]->ToARGB() : 0u,
                      us[i],
                      vs[i]};
    }
}

void MakeScreenRectQuad(VERTEX_XYZRHW_DIFFUSE corners[4], const RECTF& rect,
                        const D3DXVECTOR2& scale, const SCREENQUADROTATION& rotation,
                        const D3DXVECTOR2& origin, const COLOR32* c0, const COLOR32* c1,
                        const COLOR32* c2, const COLOR32* c3) {
    Offset offsets[4];
    // The size is taken unrounded from the float rectangle, so fractional sizes survive.
    CornerOffsets(offsets, rect.right - rect.left, rect.bottom - rect.top, scale, &rotation,
                  origin);
    const COLOR32* colors[4] = {c0, c1, c2, c3};
    for (int i = 0; i < 4; ++i) {
        corners[i] = {rect.left + offsets[i].x - 0.5f, rect.top + offsets[i].y - 0.5f, 0.0f, 1.0f,
                      colors[i] ? colors[i]->ToARGB() : 0u};
    }
}

}  // namespace QelSDK
