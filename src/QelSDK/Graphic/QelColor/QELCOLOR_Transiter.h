/*
 * Converts one pixel at a time between stored formats by way of a common 8-bit colour. The source
 * format's Widen yields a BGRA8 and the destination format's Narrow packs it, so any two formats
 * combine without code for the pair. Formats are picked at compile time through the template
 * argument, and no state is kept between pixels. The 16-bit formats build on shared helpers for
 * byte access and field scaling. The whole-row forms must give the same bits, so a change to a
 * rule here has to be made there too.
 */
#pragma once
// The per-format pixel rules of the plane transfer: every format widens a
// stored pixel to 8-bit B, G, R, A and narrows such a colour into a stored
// pixel. Widening repeats a field's top bits; narrowing keeps the top bits.

#include <cstdint>

#include "QelSDK/Graphic/QelSurfaceBuffer.h"

namespace QelSDK::color {

// Members stand in the byte order of a stored 32-bit pixel, and each Widen fills them by position,
// so reordering them would swap channels.
struct BGRA8 {
    std::uint8_t b, g, r, a;
};

// Multiplying by 17 repeats the nibble: 10 gives 170 (0xAA) and 15 gives 255. v must be at most
// 15.
constexpr std::uint8_t Widen4(std::uint32_t v) { return static_cast<std::uint8_t>(v * 17); }
// The low three bits come from the field's own top bits, so 31 reaches 255 instead of 248, and 16
// gives 128 | 4 = 132. Shifting right by 3 recovers the field.
constexpr std::uint8_t Widen5(std::uint32_t v) {
    return static_cast<std::uint8_t>((v << 3) | (v >> 2));
}
// Only two low bits need filling here: 32 gives 128 | 2 = 130, and 63 gives 255.
constexpr std::uint8_t Widen6(std::uint32_t v) {
    return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

// Built from single bytes, so p needs no alignment and the low byte comes first on any host.
inline std::uint32_t Load16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}
// Bits above 15 are dropped by the casts.
inline void Store16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Format<F>: kBytes per pixel; Widen(pixel, palette); Narrow(pixel, colour),
// which may read the pixel it overwrites (X1R5G5B5 keeps bit 15).
// kWritable is false where nothing can be narrowed into the format: the
// palette formats (QELCOLOR_P8.h) have no Narrow.
template <int F>
struct Format;

template <>
struct Format<PF_A8R8G8B8> {
    static constexpr int kBytes = 4;
    static constexpr bool kWritable = true;
    static BGRA8 Widen(const std::uint8_t* p, const std::uint8_t*) {
        return {p[0], p[1], p[2], p[3]};
    }
    // All four channels fit unchanged, so this format loses nothing.
    static void Narrow(std::uint8_t* p, BGRA8 c) {
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
        p[3] = c.a;
    }
};

template <>
struct Format<PF_X8R8G8B8> {
    static constexpr int kBytes = 4;
    static constexpr bool kWritable = true;
    static BGRA8 Widen(const std::uint8_t* p, const std::uint8_t*) {
        return {p[0], p[1], p[2], 255};
    }
    // The unused byte is written as 255 whatever alpha the colour carries.
    static void Narrow(std::uint8_t* p, BGRA8 c) {
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
        p[3] = 255;
    }
};

template <>
struct Format<PF_R8G8B8> {
    static constexpr int kBytes = 3;
    static constexpr bool kWritable = true;
    static BGRA8 Widen(const std::uint8_t* p, const std::uint8_t*) {
        return {p[0], p[1], p[2], 255};
    }
    // Alpha has no place to go and is dropped; only three bytes may be touched, as the next one
    // belongs to the following pixel.
    static void Narrow(std::uint8_t* p, BGRA8 c) {
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
    }
};

template <>
struct Format<PF_A4R4G4B4> {
    static constexpr int kBytes = 2;
    static constexpr bool kWritable = true;
    static BGRA8 Widen(const std::uint8_t* p, const std::uint8_t*) {
        const std::uint32_t v = Load16(p);
        return {Widen4(v & 15), Widen4((v >> 4) & 15), Widen4((v >> 8) & 15), Widen4(v >> 12)};
    }
    // Narrowing truncates and does not round: 127 becomes 7, which widens back to 119.
    static void Narrow(std::uint8_t* p, BGRA8 c) {
        Store16(p, (std::uint32_t{c.a} >> 4) << 12 | (std::uint32_t{c.r} >> 4) << 8 |
                       (std::uint32_t{c.g} >> 4) << 4 | (std::uint32_t{c.b} >> 4));
    }
};

template <>
struct Format<PF_R5G6B5> {
    static constexpr int kBytes = 2;
    static constexpr bool kWritable = true;
    static BGRA8 Widen(const std::uint8_t* p, const std::uint8_t*) {
        const std::uint32_t v = Load16(p);
        // The top field needs no mask because Load16 never sets a bit above 15. Green has six bits
        // and so its own widening.
        return {Widen5(v & 31), Widen6((v >> 5) & 63), Widen5(v >> 11), 255};
    }
    static void Narrow(std::uint8_t* p, BGRA8 c) {
        Store16(p, (std::uint32_t{c.r} >> 3) << 11 | (std::uint32_t{c.g} >> 2) << 5 |
                       (std::uint32_t{c.b} >> 3));
    }
};

// Leaves bit 15 clear for the caller to fill. Pure red, 255, gives 31 << 10 = 0x7C00.
inline std::uint32_t Fields555(BGRA8 c) {
    return (std::uint32_t{c.r} >> 3) << 10 | (std::uint32_t{c.g} >> 3) << 5 |
           (std::uint32_t{c.b} >> 3);
}

template <>
struct Format<PF_X1R5G5B5> {
    static constexpr int kBytes = 2;
    static constexpr bool kWritable = true;
    static BGRA8 Widen(const std::uint8_t* p, const std::uint8_t*) {
        const std::uint32_t v = Load16(p);
        return {Widen5(v & 31), Widen5((v >> 5) & 31), Widen5((v >> 10) & 31), 255};
    }
    static void Narrow(std::uint8_t* p, BGRA8 c) {
        // The old pixel must be read before the store, and so must already hold a value.
        Store16(p, (Load16(p) & 0x8000) | Fields555(c));
    }
};

template <>
struct Format<PF_A1R5G5B5> {
    static constexpr int kBytes = 2;
    static constexpr bool kWritable = true;
    static BGRA8 Widen(const std::uint8_t* p, const std::uint8_t*) {
        const std::uint32_t v = Load16(p);
        return {Widen5(v & 31), Widen5((v >> 5) & 31), Widen5((v >> 10) & 31),
                static_cast<std::uint8_t>((v & 0x8000) ? 255 : 0)};
    }
    static void Narrow(std::uint8_t* p, BGRA8 c) {
        // Alpha is cut at its top bit: 127 stores 0 and 128 stores 1.
        Store16(p, (std::uint32_t{c.a} >> 7) << 15 | Fields555(c));
    }
};

}  // namespace QelSDK::color
