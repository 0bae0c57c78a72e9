/*
 * Answers vertex size and attribute offset queries from two constant tables, one indexed by format
 * number and one searched by it. The layout query takes its stride from the size query.
 */
#include "QelSDK/Graphic/QelCustomVertexTemplate.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"

namespace QelSDK {

namespace {

// Indexed by format number; 0 marks a number with no stride. Entries must agree with the layouts
// below: format 17 has its texture at 32 and 8 bytes after it, hence 40.
constexpr int kStrides[21] = {20, 28, 36, 0,  0,  16, 24, 0,  0,  0, 28,
                              36, 44, 32, 36, 40, 44, 40, 44, 48, 52};

// Members after fvf are byte offsets, except blendCount.
struct LAYOUTROW {
    int fvf, position, diffuse, weights, indices, normal, texture, blendCount;
};

constexpr LAYOUTROW kLayouts[] = {
    {10, 0, 24, -1, -1, 12, -1, -1}, {11, 0, 24, -1, -1, 12, 28, -1},
    {13, 0, 28, -1, 12, 16, -1, 1},  {14, 0, 32, 12, 16, 20, -1, 2},
    {15, 0, 36, 12, 20, 24, -1, 3},  {16, 0, 40, 12, 24, 28, -1, 4},
    {17, 0, 28, -1, 12, 16, 32, 1},  {18, 0, 32, 12, 16, 20, 36, 2},
    {19, 0, 36, 12, 20, 24, 40, 3},  {20, 0, 40, 12, 24, 28, 44, 4},
};

}  // namespace

unsigned int GetCustomVertexSize(int fvf) {
    // The range test must come first, as it guards the table index.
    const bool known = fvf >= 0 && fvf <= 20 && kStrides[fvf] != 0;
    AssertReport(QEL_HERE, !known, SJIS("定義されていないＦＶＦです %d"), fvf);
    return known ? static_cast<unsigned int>(kStrides[fvf]) : 0u;
}

CUSTOMVERTEXDESC GetCustomVertexDesc(int fvf) {
    CUSTOMVERTEXDESC desc;
    desc.fvf = fvf;
    // Set before the search, so format 12 keeps its stride of 44 though it has no layout row.
    desc.stride = static_cast<std::int32_t>(GetCustomVertexSize(fvf));
    for (const LAYOUTROW& row : kLayouts) {
        if (row.fvf != fvf) continue;
        desc.position = row.position;
        desc.diffuse = row.diffuse;
        desc.weights = row.weights;
        desc.indices = row.indices;
        desc.normal = row.normal;
        desc.texture = row.texture;
        desc.blendCount = row.blendCount;
        return desc;
    }
    AssertReport(QEL_HERE, true, SJIS("指定したフォーマットに対応できませんでした %d"), fvf);
    return desc;
}

}  // namespace QelSDK
