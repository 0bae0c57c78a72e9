/*
 * Turns a flexible vertex format code into byte offsets by walking the fields in their fixed
 * order, and supplies identity and product for 4 by 4 matrices.
 */
#include "platform/direct3d9/VertexLayout.h"

namespace platform::d3d9 {

VertexLayout ParseFvf(DWORD fvf) {
    VertexLayout l;
    UINT offset = 0;
    DWORD position = fvf & D3DFVF_POSITION_MASK;
    switch (position) {
        case D3DFVF_XYZ:
            offset = 12;
            break;
        case D3DFVF_XYZRHW:
            l.pretransformed = true;
            offset = 16;
            break;
        case D3DFVF_XYZB1:
        case D3DFVF_XYZB2:
        case D3DFVF_XYZB3:
        case D3DFVF_XYZB4:
        case 0x00E:  // XYZB5
            // The codes rise in steps of 2 from XYZB1: for XYZB3, (0x00A - 0x006) / 2 + 1 gives 3
            // blend values, so the next field starts at byte 24.
            l.betas = static_cast<int>((position - D3DFVF_XYZB1) / 2 + 1);
            offset = 12 + 4 * static_cast<UINT>(l.betas);
            break;
        default:
            return l;
    }
    l.lastBetaIndices = l.betas > 0 && (fvf & D3DFVF_LASTBETA_UBYTE4);
    // Absent fields keep offset -1 and take no space. Position, diffuse and one two-float set give
    // diffuse at 12, texture at 16 and a size of 24.
    if (fvf & D3DFVF_NORMAL) l.normal = static_cast<int>(offset), offset += 12;
    if (fvf & 0x020) offset += 4;  // point size
    if (fvf & D3DFVF_DIFFUSE) l.diffuse = static_cast<int>(offset), offset += 4;
    if (fvf & D3DFVF_SPECULAR) offset += 4;
    l.texCount = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    // The mask allows up to 15 sets but the arrays hold 8, so the layout is returned still marked
    // invalid.
    if (l.texCount > 8) return l;
    for (int i = 0; i < l.texCount; ++i) {
        // Size codes per set: 0 two floats, 1 three, 2 four, 3 one.
        static constexpr int kFloats[4] = {2, 3, 4, 1};
        l.texSize[i] = kFloats[(fvf >> (16 + 2 * i)) & 3];
        l.tex[i] = static_cast<int>(offset);
        offset += 4 * static_cast<UINT>(l.texSize[i]);
    }
    l.size = offset;
    l.valid = true;
    return l;
}

D3DMATRIX Identity() {
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

}  // namespace platform::d3d9
