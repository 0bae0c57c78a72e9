#pragma once
// The portable pixel program: what one pixel routine does, written in C++.
// Resolve turns a render state into a program once (a template instance for
// the steps the state asks for, one per stage operation, address mode and
// blend); the program's entry is then called for every covered pixel with
// the pixel context, whose `program` points at it. It is the reference the
// generated code is held to, byte for byte, and the routine wherever no code
// can be generated.
//
// Per pixel: depth (unsigned patterns, a greater one is rejected), diffuse,
// nearest texels, the stage operations, blending, then each channel rounded
// to the nearest byte (halves to even).

#include <cstdint>

#include "QelSDK/Graphic/DazeZivozad/QelPixelContextFS.h"

namespace QelSDK {

// Channels in the order A, R, G, B.
using FSCOLOUR = float[4];

struct FSPIXELPROGRAM {
    using SampleFn = void (*)(const FSTEXTURELOCK& texture, float u, float v, float* out);
    using CombineFn = float (*)(float arg1, float arg2, float current);
    using FactorFn = float (*)(const float* source, const float* dest, int channel);
    using BlendFn = float (*)(float sourceTerm, float destTerm);

    FSPIXELROUTINE entry;
    SampleFn sample[kMaxTexCoordsFS];
    CombineFn colourOp[kMaxTexCoordsFS];
    CombineFn alphaOp[kMaxTexCoordsFS];
    std::uint32_t colourArg1[kMaxTexCoordsFS], colourArg2[kMaxTexCoordsFS];
    std::uint32_t alphaArg1[kMaxTexCoordsFS], alphaArg2[kMaxTexCoordsFS];
    FactorFn sourceFactor;
    FactorFn destFactor;
    BlendFn blend;
};

class CPixelProgramFS {
public:
    // The program for a state (values outside their lists are first
    // replaced as NormalisePixelState does).
    static FSPIXELPROGRAM Resolve(const FSRENDERSTATE& state);
};

// The rules both routines share, exposed for the code generator's tests.
namespace fspixel {
// The texel coordinates are bounded to this before they become integers.
inline constexpr float kCoordBound = 4194304.0f;
inline constexpr float kInv255 = 0.003921569f;
inline constexpr float kRoundMagic = 12582912.0f;  // 1.5 x 2^23
inline constexpr float kTexelOffset = 0.4998f;
}  // namespace fspixel

}  // namespace QelSDK
