#pragma once
// Strides and attribute layouts of the vertex formats the model parsers
// produce (see QelFVF.h for the formats themselves).

#include <cstdint>

namespace QelSDK {

// Byte offsets inside one vertex; -1 where the format lacks the attribute.
struct CUSTOMVERTEXDESC {
    std::int32_t fvf = -1;
    std::int32_t stride = 0;
    std::int32_t position = -1;
    std::int32_t diffuse = -1;
    std::int32_t weights = -1;
    std::int32_t indices = -1;
    std::int32_t normal = -1;
    std::int32_t texture = -1;
    // The n of XYZBn: n - 1 stored weights and one group of four bone bytes.
    std::int32_t blendCount = -1;
};

static_assert(sizeof(CUSTOMVERTEXDESC) == 36);

// The stride of a format; any number without one is reported
// ("定義されていないＦＶＦです %d") and gives 0.
unsigned int GetCustomVertexSize(int fvf);
// Formats 10, 11 and 13 to 20 have a layout; others are reported
// ("指定したフォーマットに対応できませんでした %d") and keep every offset -1.
CUSTOMVERTEXDESC GetCustomVertexDesc(int fvf);

}  // namespace QelSDK
