#pragma once
// The records of the software pipeline: the processed vertex, one edge's
// crossing of a pixel row, a stage's locked texture and the pixel context,
// the one thing a pixel routine reads. The generated code addresses the
// context by offset, so its layout is pinned below. Pointers are 8 bytes
// here; only the render-state block at its start keeps its fixed form.

#include <cstddef>
#include <cstdint>

#include "QelSDK/Graphic/DazeZivozad/QelRenderStateFS.h"

namespace QelSDK {

// A processed vertex, 64 bytes: position, colour (0.0 to 1.0) and two
// texture-coordinate sets; the last four floats are not written.
struct FSVERTEX {
    float x, y, z, w;
    float a, r, g, b;
    float u0, v0, u1, v1;
    float unused[4];
};
static_assert(sizeof(FSVERTEX) == 64);

// An edge's crossing of one pixel row, 76 bytes.
struct FSEDGEPOINT {
    float x;
    std::int32_t row;
    float z;
    float q;  // 1/w
    float u0, v0, u1, v1;
    float unused0[4];
    float a, r, g, b;
    float unused1[3];
};
static_assert(sizeof(FSEDGEPOINT) == 76);
static_assert(offsetof(FSEDGEPOINT, z) == 8 && offsetof(FSEDGEPOINT, q) == 12);
static_assert(offsetof(FSEDGEPOINT, u0) == 16 && offsetof(FSEDGEPOINT, v1) == 28);
static_assert(offsetof(FSEDGEPOINT, a) == 48 && offsetof(FSEDGEPOINT, b) == 60);

// A stage's texture as the routine samples it. `bits` is null when the
// stage has no locked texture; the routine then reads opaque white.
// Width and height are positive and the texels 32-bit whenever bits is set.
struct FSTEXTURELOCK {
    std::uint8_t* bits;
    std::int32_t pitch;
    std::int32_t width;
    std::int32_t height;
    std::int32_t unused;
};
static_assert(sizeof(FSTEXTURELOCK) == 24);

struct FSPIXELCONTEXT;
struct FSPIXELPROGRAM;

// The attributes interpolated along a span, in this order.
enum FSSPANATTRIBUTE : int {
    kSpanZ = 0,
    kSpanA,
    kSpanR,
    kSpanG,
    kSpanB,
    kSpanU0,
    kSpanV0,
    kSpanU1,
    kSpanV1,
    kSpanAttributesFS
};
using FSPIXELROUTINE = void (*)(FSPIXELCONTEXT* context);

struct FSPIXELCONTEXT {
    FSRENDERSTATE state;  // copy of the driver's block
    std::uint32_t unused0;
    FSTEXTURELOCK texture[kStageCountFS];
    FSPIXELROUTINE routine;
    const FSPIXELPROGRAM* program;  // what the portable routine runs
    float invQ;                     // 1/q at the current pixel
    float t;                        // 0.0 at the left point, 1.0 at the right
    FSEDGEPOINT left;
    FSEDGEPOINT right;
    std::uint32_t unused1;
    std::uint8_t* target;  // the current pixel, 4 bytes
    std::uint8_t* depth;   // its depth, 4 bytes; only read with the depth flag
    // Per span (PrepareSpanFS): for each attribute c, base = cL x qL and
    // delta = cR x qR - base, so that a pixel's value is
    // (base + t x delta) x (1/q).
    float base[kSpanAttributesFS];
    float delta[kSpanAttributesFS];
    std::uint32_t unused2[2];
};
// The offsets the generated code uses.
inline constexpr std::int32_t kCtxTexture = 248;
inline constexpr std::int32_t kCtxInvQ = 360;
inline constexpr std::int32_t kCtxT = 364;
inline constexpr std::int32_t kCtxLeft = 368;
inline constexpr std::int32_t kCtxRight = 444;
inline constexpr std::int32_t kCtxTarget = 528;
inline constexpr std::int32_t kCtxDepth = 536;
inline constexpr std::int32_t kCtxBase = 544;
inline constexpr std::int32_t kCtxDelta = 580;
static_assert(offsetof(FSPIXELCONTEXT, state) == 0);
static_assert(offsetof(FSPIXELCONTEXT, texture) == kCtxTexture);
static_assert(offsetof(FSPIXELCONTEXT, routine) == 344);
static_assert(offsetof(FSPIXELCONTEXT, program) == 352);
static_assert(offsetof(FSPIXELCONTEXT, invQ) == kCtxInvQ);
static_assert(offsetof(FSPIXELCONTEXT, t) == kCtxT);
static_assert(offsetof(FSPIXELCONTEXT, left) == kCtxLeft);
static_assert(offsetof(FSPIXELCONTEXT, right) == kCtxRight);
static_assert(offsetof(FSPIXELCONTEXT, target) == kCtxTarget);
static_assert(offsetof(FSPIXELCONTEXT, depth) == kCtxDepth);
static_assert(offsetof(FSTEXTURELOCK, bits) == 0 && offsetof(FSTEXTURELOCK, pitch) == 8);
static_assert(offsetof(FSTEXTURELOCK, width) == 12 && offsetof(FSTEXTURELOCK, height) == 16);
static_assert(offsetof(FSPIXELCONTEXT, base) == kCtxBase);
static_assert(offsetof(FSPIXELCONTEXT, delta) == kCtxDelta);
static_assert(sizeof(FSPIXELCONTEXT) == 624);

// Fills the context's per-span values from its left and right points.
void PrepareSpanFS(FSPIXELCONTEXT& context);

}  // namespace QelSDK
