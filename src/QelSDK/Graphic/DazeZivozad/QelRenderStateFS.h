#pragma once
// The software driver's render-state block. The pipeline copies it byte for
// byte to the start of every pixel context, and the pixel routines are keyed
// by it, so its order and widths are fixed: every field fills a 32-bit slot
// (flags are 0 or 1, so their first byte holds the flag).

#include <cstddef>
#include <cstdint>
#include <string>

namespace QelSDK {

// One texture stage.
struct FSSTAGESTATE {
    std::uint32_t colorOp;
    std::uint32_t colorArg0;  // the third argument: kept, never used
    std::uint32_t colorArg1;
    std::uint32_t colorArg2;
    std::uint32_t alphaOp;
    std::uint32_t alphaArg0;  // the third argument: kept, never used
    std::uint32_t alphaArg1;
    std::uint32_t alphaArg2;
    std::uint32_t minFilter;
    std::uint32_t magFilter;
    std::uint32_t addressU;
    std::uint32_t addressV;
};
static_assert(sizeof(FSSTAGESTATE) == 48);

inline constexpr int kStageCountFS = 4;

struct FSRENDERSTATE {
    std::uint32_t alphaTest;
    std::uint32_t alphaFunc;
    float alphaRef;  // 0.0 to 1.0
    std::uint32_t zEnable;
    std::uint32_t zFunc;
    std::uint32_t lighting;
    std::uint32_t cullMode;
    std::uint32_t alphaBlend;
    std::uint32_t srcBlend;
    std::uint32_t destBlend;
    std::uint32_t blendOp;
    std::uint32_t formatSupported;  // the vertex format carries the diffuse colour
    std::uint32_t texCoordCount;    // 0, 1 or 2
    FSSTAGESTATE stage[kStageCountFS];
};
static_assert(sizeof(FSRENDERSTATE) == 244);
static_assert(offsetof(FSRENDERSTATE, alphaTest) == 0);
static_assert(offsetof(FSRENDERSTATE, alphaFunc) == 4);
static_assert(offsetof(FSRENDERSTATE, alphaRef) == 8);
static_assert(offsetof(FSRENDERSTATE, zEnable) == 12);
static_assert(offsetof(FSRENDERSTATE, zFunc) == 16);
static_assert(offsetof(FSRENDERSTATE, lighting) == 20);
static_assert(offsetof(FSRENDERSTATE, cullMode) == 24);
static_assert(offsetof(FSRENDERSTATE, alphaBlend) == 28);
static_assert(offsetof(FSRENDERSTATE, srcBlend) == 32);
static_assert(offsetof(FSRENDERSTATE, destBlend) == 36);
static_assert(offsetof(FSRENDERSTATE, blendOp) == 40);
static_assert(offsetof(FSRENDERSTATE, formatSupported) == 44);
static_assert(offsetof(FSRENDERSTATE, texCoordCount) == 48);
static_assert(offsetof(FSRENDERSTATE, stage) == 52);

// The engine's state values as the pixel routines read them.
namespace fsvalue {
// Texture operations.
inline constexpr std::uint32_t kOpDisable = 0, kOpSelectArg1 = 1, kOpSelectArg2 = 2,
                               kOpModulate = 3, kOpModulate2x = 4, kOpModulate4x = 5, kOpAdd = 6,
                               kOpAddSigned = 7, kOpAddSigned2x = 8, kOpSubtract = 9,
                               kOpAddSmooth = 10, kOpDotProduct3 = 11;
// Texture arguments.
inline constexpr std::uint32_t kArgCurrent = 0, kArgDiffuse = 1, kArgTexture = 2;
// Address modes.
inline constexpr std::uint32_t kAddressWrap = 0, kAddressMirror = 1, kAddressClamp = 2,
                               kAddressBorder = 3, kAddressMirrorOnce = 4;
// Blend factors.
inline constexpr std::uint32_t kBlendSrcColor = 0, kBlendInvSrcColor = 1, kBlendDestColor = 2,
                               kBlendInvDestColor = 3, kBlendSrcAlpha = 4, kBlendInvSrcAlpha = 5,
                               kBlendDestAlpha = 6, kBlendInvDestAlpha = 7, kBlendZero = 8,
                               kBlendOne = 9;
// Blend operations.
inline constexpr std::uint32_t kBlendOpAdd = 0, kBlendOpSubtract = 1, kBlendOpRevSubtract = 2,
                               kBlendOpMin = 3, kBlendOpMax = 4;
}  // namespace fsvalue

// The highest number of texture-coordinate sets the pipeline interpolates.
inline constexpr std::uint32_t kMaxTexCoordsFS = 2;

// The name of the pixel routine for a state: 20 + 20 x n bytes, n the
// texture-coordinate count. Each byte is 0x61 plus one state value (modulo
// 256); the alpha reference, lighting, cull mode and the stages at or above
// n do not enter it.
std::string MakePixelRoutineKey(const FSRENDERSTATE& state);

// The state as the pixel routines run it: every value outside its list is
// replaced by the one the routines fall back to, so the portable program
// and the generated code read the same thing.
FSRENDERSTATE NormalisePixelState(const FSRENDERSTATE& state);

}  // namespace QelSDK
