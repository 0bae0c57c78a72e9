// Built with -ffp-contract=off: every product and sum is rounded on its own,
// as the generated code does it.
#include "QelSDK/Graphic/DazeZivozad/QelPixelProgramFS.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace QelSDK {

namespace {

using namespace fsvalue;
using namespace fspixel;

// Shades one pixel per call in portable C++. CPixelProgramFS::Resolve turns a render state into a
// program once: a Run instantiation as its entry, plus function pointers for texture sampling,
// stage operations and blending. PrepareSpanFS must fill the context's per-span values before Run
// is called for that span's pixels, and t, invQ and the target pointer must match the current
// pixel. Run then tests depth, interpolates, samples, combines the stages, blends and writes,
// finding its function pointers through the context's program. Colours travel as four floats in
// the order of this enum.
enum { kA = 0, kR = 1, kG = 2, kB = 3 };

// "At most 1.0" and "at least 0.0" compare the float's pattern as a signed
// integer, so a negative value passes the upper limit and -0.0 becomes 0.0.
inline float Upper(float v) {
    // For non-negative floats the order of the patterns is the numeric order, so the integer test
    // is exact. Infinity and a NaN with a clear sign bit have larger patterns than 1.0 and also
    // come out as 1.0.
    return std::bit_cast<std::int32_t>(v) > std::bit_cast<std::int32_t>(1.0f) ? 1.0f : v;
}
inline float Lower(float v) { return std::bit_cast<std::int32_t>(v) < 0 ? 0.0f : v; }

// An attribute between the span's points, perspective-correct.
inline float Interpolate(const FSPIXELCONTEXT& c, int attribute) {
    // Colour times q is linear across the screen, the colour itself is not, hence the final
    // product with 1/q. With 0.0 at q 1.0 on the left and 1.0 at q 0.5 on the right, t = 0.5 gives
    // 0.25 x (1/0.75), about 0.333 and not 0.5. Keep the order of operations, since another
    // grouping may round differently.
    return (c.base[attribute] + c.t * c.delta[attribute]) * c.invQ;
}

// The addition makes the FPU round and leaves the integer in the low mantissa bits, from which the
// mask takes eight. Nothing is clamped here: a result of 256 would wrap to 0, which is why the
// operations that can leave the range limit their own results.
inline std::uint32_t ToByte(float v) {
    const float x = v * 255.0f + kRoundMagic;
    return std::bit_cast<std::uint32_t>(x) & 0xFFu;
}

// Blue is the lowest byte and alpha the highest. Run packs its pixel in the same layout.
inline void Unpack(std::uint32_t word, float* out) {
    out[kB] = static_cast<float>(static_cast<std::int32_t>(word & 0xFFu)) * kInv255;
    out[kG] = static_cast<float>(static_cast<std::int32_t>((word >> 8) & 0xFFu)) * kInv255;
    out[kR] = static_cast<float>(static_cast<std::int32_t>((word >> 16) & 0xFFu)) * kInv255;
    out[kA] = static_cast<float>(static_cast<std::int32_t>(word >> 24)) * kInv255;
}

// Texel coordinates -------------------------------------------------------

inline std::int32_t TexelIndex(float coord, std::int32_t size) {
    float x = coord * static_cast<float>(size) - kTexelOffset;
    // The limits come before the conversion because converting a float outside the int32 range is
    // undefined. Both tests are written so that a NaN fails the first and becomes -kCoordBound.
    x = x > -kCoordBound ? x : -kCoordBound;
    x = x < kCoordBound ? x : kCoordBound;
    return static_cast<std::int32_t>(std::nearbyint(x));
}

// Brings any index into 0 to size - 1; size must be positive, as wrap and mirror divide by it.
template <std::uint32_t Mode>
inline std::int32_t Address(std::int32_t x, std::int32_t size) {
    if constexpr (Mode == kAddressWrap) {
        std::int32_t r = x % size;
        // The remainder takes the sign of x: with size 4, x = -1 gives -1 and is lifted to 3.
        return r < 0 ? r + size : r;
    } else if constexpr (Mode == kAddressMirror) {
        const std::int32_t period = size * 2;
        std::int32_t r = x % period;
        if (r < 0) r += period;
        // The second half of the period runs backwards. With size 4 the period is 8: x = 4 gives
        // 3, x = 5 gives 2, and x = -1 becomes 7 and then 0.
        return r >= size ? period - 1 - r : r;
    } else if constexpr (Mode == kAddressMirrorOnce) {
        // The complement is -x - 1, so -1 maps to 0 and -2 to 1, repeating the edge texel. Unlike
        // negation it cannot overflow.
        if (x < 0) x = ~x;
        return x >= size ? size - 1 : x;
    } else {  // clamp, and border, which clamps too
        if (x < 0) x = 0;
        return x >= size ? size - 1 : x;
    }
}

template <std::uint32_t ModeU, std::uint32_t ModeV>
void Sample(const FSTEXTURELOCK& texture, float u, float v, float* out) {
    // This test has to come first, since width and height are only promised to be positive when
    // bits is set.
    if (texture.bits == nullptr) {
        out[0] = out[1] = out[2] = out[3] = 1.0f;
        return;
    }
    const std::int32_t x = Address<ModeU>(TexelIndex(u, texture.width), texture.width);
    const std::int32_t y = Address<ModeV>(TexelIndex(v, texture.height), texture.height);
    std::uint32_t word;
    // The row offset is computed in 64 bits so that a large texture cannot overflow it, and a
    // negative pitch works too.
    std::memcpy(&word,
                texture.bits + static_cast<std::int64_t>(y) * texture.pitch +
                    static_cast<std::int64_t>(x) * 4,
                4);
    Unpack(word, out);
}

// Fixes the V mode once U is known. Unlisted modes clamp, here and in the overload below.
template <std::uint32_t ModeU>
FSPIXELPROGRAM::SampleFn SampleFor(std::uint32_t modeV) {
    switch (modeV) {
        case kAddressWrap:
            return &Sample<ModeU, kAddressWrap>;
        case kAddressMirror:
            return &Sample<ModeU, kAddressMirror>;
        case kAddressMirrorOnce:
            return &Sample<ModeU, kAddressMirrorOnce>;
        case kAddressBorder:
            return &Sample<ModeU, kAddressBorder>;
        default:
            return &Sample<ModeU, kAddressClamp>;
    }
}

// Turns two run-time modes into one of 25 Sample instantiations, so no mode is tested per pixel.
FSPIXELPROGRAM::SampleFn SampleFor(std::uint32_t modeU, std::uint32_t modeV) {
    switch (modeU) {
        case kAddressWrap:
            return SampleFor<kAddressWrap>(modeV);
        case kAddressMirror:
            return SampleFor<kAddressMirror>(modeV);
        case kAddressMirrorOnce:
            return SampleFor<kAddressMirrorOnce>(modeV);
        case kAddressBorder:
            return SampleFor<kAddressBorder>(modeV);
        default:
            return SampleFor<kAddressClamp>(modeV);
    }
}

// Stage operations --------------------------------------------------------

template <std::uint32_t Op>
float Combine(float a1, float a2, float current) {
    if constexpr (Op == kOpSelectArg1) {
        return a1;
    } else if constexpr (Op == kOpSelectArg2) {
        return a2;
    } else if constexpr (Op == kOpModulate) {
        return a1 * a2;
    } else if constexpr (Op == kOpModulate2x) {
        // The cap follows the scaling: 0.5 x 0.75 x 2 is 0.75, while 0.75 x 0.75 x 2 is 1.125 and
        // becomes 1.0.
        return Upper(a1 * a2 * 2.0f);
    } else if constexpr (Op == kOpModulate4x) {
        return Upper(a1 * a2 * 4.0f);
    } else if constexpr (Op == kOpAdd) {
        return Upper(a1 + a2);
    } else if constexpr (Op == kOpAddSigned) {
        const float s = Upper(a1 + a2);
        // The sum is already capped at 1.0 here. 0.5 + 0.25 gives 0.75 and then 0.5, while any sum
        // below 0.5 gives 0.0.
        return 0.5f > s ? 0.0f : s * 2.0f - 1.0f;
    } else if constexpr (Op == kOpSubtract) {
        return Lower(a1 - a2);
    } else {  // disable, add signed 2x, add smooth, dot product 3
        // Returning the running value leaves the channel as the previous stage left it.
        return current;
    }
}

// Serves colour and alpha alike, because Combine works on one channel at a time. Unlisted
// operations leave the channel unchanged.
FSPIXELPROGRAM::CombineFn CombineFor(std::uint32_t op) {
    switch (op) {
        case kOpSelectArg1:
            return &Combine<kOpSelectArg1>;
        case kOpSelectArg2:
            return &Combine<kOpSelectArg2>;
        case kOpModulate:
            return &Combine<kOpModulate>;
        case kOpModulate2x:
            return &Combine<kOpModulate2x>;
        case kOpModulate4x:
            return &Combine<kOpModulate4x>;
        case kOpAdd:
            return &Combine<kOpAdd>;
        case kOpAddSigned:
            return &Combine<kOpAddSigned>;
        case kOpSubtract:
            return &Combine<kOpSubtract>;
        default:
            return &Combine<kOpDisable>;
    }
}

// Blending ----------------------------------------------------------------

template <std::uint32_t Factor>
float BlendFactor(const float* s, const float* d, int channel) {
    if constexpr (Factor == kBlendSrcColor) return s[channel];
    if constexpr (Factor == kBlendInvSrcColor) return 1.0f - s[channel];
    if constexpr (Factor == kBlendDestColor) return d[channel];
    if constexpr (Factor == kBlendInvDestColor) return 1.0f - d[channel];
    if constexpr (Factor == kBlendSrcAlpha) return s[kA];
    if constexpr (Factor == kBlendInvSrcAlpha) return 1.0f - s[kA];
    if constexpr (Factor == kBlendDestAlpha) return d[kA];
    if constexpr (Factor == kBlendInvDestAlpha) return 1.0f - d[kA];
    if constexpr (Factor == kBlendOne) return 1.0f;
    return 0.0f;
}

// Unlisted factors count as zero.
FSPIXELPROGRAM::FactorFn FactorFor(std::uint32_t factor) {
    switch (factor) {
        case kBlendSrcColor:
            return &BlendFactor<kBlendSrcColor>;
        case kBlendInvSrcColor:
            return &BlendFactor<kBlendInvSrcColor>;
        case kBlendDestColor:
            return &BlendFactor<kBlendDestColor>;
        case kBlendInvDestColor:
            return &BlendFactor<kBlendInvDestColor>;
        case kBlendSrcAlpha:
            return &BlendFactor<kBlendSrcAlpha>;
        case kBlendInvSrcAlpha:
            return &BlendFactor<kBlendInvSrcAlpha>;
        case kBlendDestAlpha:
            return &BlendFactor<kBlendDestAlpha>;
        case kBlendInvDestAlpha:
            return &BlendFactor<kBlendInvDestAlpha>;
        case kBlendOne:
            return &BlendFactor<kBlendOne>;
        default:
            return &BlendFactor<kBlendZero>;
    }
}

// p is the source and r the destination, each already multiplied by its factor. Sums are capped
// and differences floored to keep ToByte from wrapping; min and max return one of their operands
// and need neither.
template <std::uint32_t Op>
float Blend(float p, float r) {
    if constexpr (Op == kBlendOpSubtract) return Lower(r - p);
    if constexpr (Op == kBlendOpRevSubtract) return Lower(p - r);
    if constexpr (Op == kBlendOpMin) return p < r ? p : r;
    if constexpr (Op == kBlendOpMax) return p > r ? p : r;
    if constexpr (Op == kBlendOpAdd) return Upper(p + r);
    return 0.0f;
}

FSPIXELPROGRAM::BlendFn BlendFor(std::uint32_t op) {
    switch (op) {
        case kBlendOpSubtract:
            return &Blend<kBlendOpSubtract>;
        case kBlendOpRevSubtract:
            return &Blend<kBlendOpRevSubtract>;
        case kBlendOpMin:
            return &Blend<kBlendOpMin>;
        case kBlendOpMax:
            return &Blend<kBlendOpMax>;
        default:
            return &Blend<kBlendOpAdd>;
    }
}

// The routine -------------------------------------------------------------

template <bool Depth, bool Diffuse, std::uint32_t Stages, bool Blending>
void Run(FSPIXELCONTEXT* c) {
    const FSPIXELPROGRAM& p = *c->program;
    if constexpr (Depth) {
        const std::uint32_t z = std::bit_cast<std::uint32_t>(Interpolate(*c, kSpanZ));
        std::uint32_t stored;
        std::memcpy(&stored, c->depth, 4);
        // The patterns are compared as unsigned integers, which matches numeric order for
        // non-negative depths; a set sign bit makes z larger than every non-negative depth. Equal
        // depth passes. A rejected pixel leaves both depth and target untouched.
        if (z > stored) return;
        std::memcpy(c->depth, &z, 4);
    }
    // Without interpolated colour the stages start from opaque white.
    float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if constexpr (Diffuse) {
        diffuse[kA] = Interpolate(*c, kSpanA);
        diffuse[kR] = Interpolate(*c, kSpanR);
        diffuse[kG] = Interpolate(*c, kSpanG);
        diffuse[kB] = Interpolate(*c, kSpanB);
    }
    // Only the first Stages rows are filled, and the stage loop reads no others.
    float texel[kMaxTexCoordsFS][4];
    if constexpr (Stages > 0) {
        p.sample[0](c->texture[0], Interpolate(*c, kSpanU0), Interpolate(*c, kSpanV0), texel[0]);
    }
    if constexpr (Stages > 1) {
        p.sample[1](c->texture[1], Interpolate(*c, kSpanU1), Interpolate(*c, kSpanV1), texel[1]);
    }
    // Starting from diffuse makes "current" and "diffuse" the same argument in the first stage.
    float current[4] = {diffuse[0], diffuse[1], diffuse[2], diffuse[3]};
    for (std::uint32_t s = 0; s < Stages; ++s) {
        // The program's argument values index this table directly, so they must be 0 (current), 1
        // (diffuse) or 2 (this stage's texel).
        const float* args[3] = {current, diffuse, texel[s]};
        const float* c1 = args[p.colourArg1[s]];
        const float* c2 = args[p.colourArg2[s]];
        const float a1 = args[p.alphaArg1[s]][kA];
        const float a2 = args[p.alphaArg2[s]][kA];
        const float cr = c1[kR], cg = c1[kG], cb = c1[kB];
        const float dr = c2[kR], dg = c2[kG], db = c2[kB];
        current[kR] = p.colourOp[s](cr, dr, current[kR]);
        current[kG] = p.colourOp[s](cg, dg, current[kG]);
        current[kB] = p.colourOp[s](cb, db, current[kB]);
        current[kA] = p.alphaOp[s](a1, a2, current[kA]);
    }
    // Blending writes to a copy because the factors read current. Alpha is channel 0 and finished
    // first; stored in place, it would change the source-alpha factor for red, green and blue.
    float out[4] = {current[0], current[1], current[2], current[3]};
    if constexpr (Blending) {
        std::uint32_t word;
        std::memcpy(&word, c->target, 4);
        float dest[4];
        Unpack(word, dest);
        for (int ch = 0; ch < 4; ++ch) {
            const float sf = p.sourceFactor(current, dest, ch);
            const float df = p.destFactor(current, dest, ch);
            out[ch] = p.blend(current[ch] * sf, dest[ch] * df);
        }
    }
    const std::uint32_t pixel =
        ToByte(out[kB]) | ToByte(out[kG]) << 8 | ToByte(out[kR]) << 16 | ToByte(out[kA]) << 24;
    std::memcpy(c->target, &pixel, 4);
}

template <bool Depth, bool Diffuse, std::uint32_t Stages>
FSPIXELROUTINE EntryFor(bool blending) {
    return blending ? &Run<Depth, Diffuse, Stages, true> : &Run<Depth, Diffuse, Stages, false>;
}

// Every count above 1 selects the two-stage routine, the largest there is.
template <bool Depth, bool Diffuse>
FSPIXELROUTINE EntryFor(std::uint32_t stages, bool blending) {
    switch (stages) {
        case 0:
            return EntryFor<Depth, Diffuse, 0>(blending);
        case 1:
            return EntryFor<Depth, Diffuse, 1>(blending);
        default:
            return EntryFor<Depth, Diffuse, 2>(blending);
    }
}

// Turns the run-time switches into template arguments, one at a time, giving 24 possible routines
// whose unused steps are compiled out.
FSPIXELROUTINE EntryFor(bool depth, bool diffuse, std::uint32_t stages, bool blending) {
    if (depth) {
        return diffuse ? EntryFor<true, true>(stages, blending)
                       : EntryFor<true, false>(stages, blending);
    }
    return diffuse ? EntryFor<false, true>(stages, blending)
                   : EntryFor<false, false>(stages, blending);
}

}  // namespace

void PrepareSpanFS(FSPIXELCONTEXT& c) {
    // The order must match FSSPANATTRIBUTE, because Interpolate indexes base and delta with those
    // values.
    const float FSEDGEPOINT::*const fields[kSpanAttributesFS] = {
        &FSEDGEPOINT::z,  &FSEDGEPOINT::a,  &FSEDGEPOINT::r,  &FSEDGEPOINT::g, &FSEDGEPOINT::b,
        &FSEDGEPOINT::u0, &FSEDGEPOINT::v0, &FSEDGEPOINT::u1, &FSEDGEPOINT::v1};
    // All nine attributes are prepared, whatever the render state uses.
    for (int i = 0; i < kSpanAttributesFS; ++i) {
        const float a = c.left.*fields[i] * c.left.q;
        const float b = c.right.*fields[i] * c.right.q;
        c.base[i] = a;
        c.delta[i] = b - a;
    }
}

// The selectors are chosen from the normalised state, not from raw. A context that runs the
// returned entry must point its program at this same result, which has to outlive those calls.
FSPIXELPROGRAM CPixelProgramFS::Resolve(const FSRENDERSTATE& raw) {
    const FSRENDERSTATE state = NormalisePixelState(raw);
    FSPIXELPROGRAM p{};
    p.entry = EntryFor(state.zEnable != 0, state.formatSupported != 0, state.texCoordCount,
                       state.alphaBlend != 0);
    // Every stage is filled, even those beyond texCoordCount, so no function pointer stays null;
    // the entry decides how many are used.
    for (std::uint32_t s = 0; s < kMaxTexCoordsFS; ++s) {
        const FSSTAGESTATE& st = state.stage[s];
        p.sample[s] = SampleFor(st.addressU, st.addressV);
        p.colourOp[s] = CombineFor(st.colorOp);
        p.alphaOp[s] = CombineFor(st.alphaOp);
        p.colourArg1[s] = st.colorArg1;
        p.colourArg2[s] = st.colorArg2;
        p.alphaArg1[s] = st.alphaArg1;
        p.alphaArg2[s] = st.alphaArg2;
    }
    p.sourceFactor = FactorFor(state.srcBlend);
    p.destFactor = FactorFor(state.destBlend);
    p.blend = BlendFor(state.blendOp);
    return p;
}

}  // namespace QelSDK
