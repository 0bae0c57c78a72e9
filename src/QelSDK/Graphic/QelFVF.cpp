/*
 * Maps an engine layout number to its Direct3D flags and vertex size through one constant table.
 * Both public lookups go through FindLayout, which does the range check and the report, and they
 * turn its null into 0. The table is indexed by the enum's value, so its rows must stay in the
 * enum's order.
 */
#include "QelSDK/Graphic/QelFVF.h"

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

namespace {

struct FVFLayout {
    std::uint32_t flags;
    int stride;
};

constexpr std::uint32_t kBeta = kD3DFVF_LASTBETA_UBYTE4;
// Each stride is the sum of the fields its flags name. Row 18, for example: position 12, XYZB2 8,
// normal 12, diffuse 4 and one texture pair 8 make 44.
constexpr FVFLayout kLayouts[kFVFCount] = {
    {kD3DFVF_XYZRHW | kD3DFVF_DIFFUSE, 20},
    {kD3DFVF_XYZRHW | kD3DFVF_DIFFUSE | kD3DFVF_TEX1, 28},
    {kD3DFVF_XYZRHW | kD3DFVF_DIFFUSE | kD3DFVF_TEX2, 36},
    {kD3DFVF_XYZRHW | kD3DFVF_DIFFUSE | kD3DFVF_TEX3, 44},
    {kD3DFVF_XYZRHW | kD3DFVF_DIFFUSE | kD3DFVF_TEX4, 52},
    {kD3DFVF_XYZ | kD3DFVF_DIFFUSE, 16},
    {kD3DFVF_XYZ | kD3DFVF_DIFFUSE | kD3DFVF_TEX1, 24},
    {kD3DFVF_XYZ | kD3DFVF_DIFFUSE | kD3DFVF_TEX2, 32},
    {kD3DFVF_XYZ | kD3DFVF_DIFFUSE | kD3DFVF_TEX3, 40},
    {kD3DFVF_XYZ | kD3DFVF_DIFFUSE | kD3DFVF_TEX4, 48},
    {kD3DFVF_XYZ | kD3DFVF_NORMAL | kD3DFVF_DIFFUSE, 28},
    {kD3DFVF_XYZ | kD3DFVF_NORMAL | kD3DFVF_DIFFUSE | kD3DFVF_TEX1, 36},
    {kD3DFVF_XYZ | kD3DFVF_NORMAL | kD3DFVF_DIFFUSE | kD3DFVF_TEX2, 44},
    {kD3DFVF_XYZB1 | kD3DFVF_NORMAL | kD3DFVF_DIFFUSE | kBeta, 32},
    {kD3DFVF_XYZB2 | kD3DFVF_NORMAL | kD3DFVF_DIFFUSE | kBeta, 36},
    {kD3DFVF_XYZB3 | kD3DFVF_NORMAL | kD3DFVF_DIFFUSE | kBeta, 40},
    {kD3DFVF_XYZB4 | kD3DFVF_NORMAL | kD3DFVF_DIFFUSE | kBeta, 44},
    {kD3DFVF_XYZB1 | kD3DFVF_NORMAL | kD3DFVF_DIFFUSE | kD3DFVF_TEX1 | kBeta, 40},
    {kD3DFVF_XYZB2 | kD3DFVF_NORMAL | kD3DFVF_DIFFUSE | kD3DFVF_TEX1 | kBeta, 44},
    {kD3DFVF_XYZB3 | kD3DFVF_NORMAL | kD3DFVF_DIFFUSE | kD3DFVF_TEX1 | kBeta, 48},
    {kD3DFVF_XYZB4 | kD3DFVF_NORMAL | kD3DFVF_DIFFUSE | kD3DFVF_TEX1 | kBeta, 52},
};

const FVFLayout* FindLayout(FVF fvf) {
    // A caller can cast any 32-bit number to the enum: 20 is the last row, while 21 and -1 are
    // reported.
    int n = static_cast<int>(fvf);
    if (n >= 0 && n < kFVFCount) return &kLayouts[n];
    AssertReport(QEL_HERE, true, SJIS("識別できないFVF %d"), n);
    return nullptr;
}

}  // namespace

std::uint32_t GetFVFFlags(FVF fvf) {
    const FVFLayout* layout = FindLayout(fvf);
    return layout ? layout->flags : 0;
}

int GetFVFStride(FVF fvf) {
    const FVFLayout* layout = FindLayout(fvf);
    return layout ? layout->stride : 0;
}

}  // namespace QelSDK
