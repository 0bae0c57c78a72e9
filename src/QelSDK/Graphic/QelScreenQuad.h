#pragma once
// The geometry of the driver's five screen-space rectangle draws, shared
// by every driver: four pre-transformed corners (z 0, rhw 1) in strip
// order top-left, top-right, bottom-left, bottom-right.
//   offsets: top-left (-ox*sx, -oy*sy) ... bottom-right (w*sx - ox*sx,
//            h*sy - oy*sy), so the origin (unscaled texels) lands on the
//            anchor;
//   rotation (when asked): (dx, dy) -> (m00 dx + m01 dy, m10 dx + m11 dy)
//            of the axis-angle matrix's upper 2 x 2, after the axis check
//            ("回転軸が正規化されていません" above 1.1 and below 0.9 squared);
//   placement: anchor + offset - 0.5, so texel centres meet pixel centres.

#include <cstdint>

#include "QelSDK/Graphic/QelD3DXMath.h"
#include "QelSDK/Graphic/QelFVF.h"
#include "QelSDK/Graphic/QelSurfaceBuffer.h"
#include "QelSDK/Graphic/QelVideoCardDriverDefine.h"

namespace QelSDK {

struct SCREENQUADROTATION {
    float angle = 0.0f;
    D3DXVECTOR3 axis{0.0f, 0.0f, 1.0f};
};

// Corners of a source rectangle of a texture whose level 0 is
// textureWidth x textureHeight, at `anchor`. `rotation` may be null.
// u, v are left / W ... right / W and top / H ... bottom / H.
void MakeScreenQuad(VERTEX_XYZRHW_DIFFUSE_TEX1 corners[4], const D3DXVECTOR2& anchor,
                    const RECT& source, std::uint32_t textureWidth, std::uint32_t textureHeight,
                    const D3DXVECTOR2& scale, const SCREENQUADROTATION* rotation,
                    const D3DXVECTOR2& origin, const COLOR32* c0, const COLOR32* c1,
                    const COLOR32* c2, const COLOR32* c3);

// Corners of DrawRect2D: the anchor is the rectangle's left, top corner,
// always rotated (angle 0 leaves it as it is).
void MakeScreenRectQuad(VERTEX_XYZRHW_DIFFUSE corners[4], const RECTF& rect,
                        const D3DXVECTOR2& scale, const SCREENQUADROTATION& rotation,
                        const D3DXVECTOR2& origin, const COLOR32* c0, const COLOR32* c1,
                        const COLOR32* c2, const COLOR32* c3);

}  // namespace QelSDK
