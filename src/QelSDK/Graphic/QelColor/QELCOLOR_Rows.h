#pragma once
// Whole-row forms of the per-pixel rules, for the copy routine: a pixel of
// the non-palette formats travels as one 32-bit word 0xAARRGGBB, so that a
// row converts in one straight loop the compiler can vectorise. Every
// result equals Format<D>::Narrow(Format<S>::Widen(pixel)) bit for bit.

#include <cstdint>
#include <cstring>

#include "QelSDK/Graphic/QelColor/QELCOLOR_Transiter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace QelSDK::color {

// Word<F>: kBytes; Load(pixel) widens a stored pixel to 0xAARRGGBB and
// Store(pixel, word) narrows a word into it (X1R5G5B5 reads the old pixel).
template <int F>
struct Word {
    static constexpr bool kRuns = false;
};

// Load16 and Store16 are those of the per-pixel rules.
inline std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

constexpr std::uint32_t Replicate5(std::uint32_t v) { return (v << 3) | (v >> 2); }
constexpr std::uint32_t Replicate6(std::uint32_t v) { return (v << 2) | (v >> 4); }

constexpr std::uint32_t WordFields555(std::uint32_t w) {
    return ((w >> 19) & 31) << 10 | ((w >> 11) & 31) << 5 | ((w >> 3) & 31);
}
constexpr std::uint32_t WordWiden555(std::uint32_t v) {
    return Replicate5((v >> 10) & 31) << 16 | Replicate5((v >> 5) & 31) << 8 | Replicate5(v & 31);
}

template <>
struct Word<PF_A8R8G8B8> {
    static constexpr bool kRuns = true;
    static constexpr int kBytes = 4;
    static std::uint32_t Load(const std::uint8_t* p) { return Load32(p); }
    static void Store(std::uint8_t* p, std::uint32_t w) { Store32(p, w); }
};

template <>
struct Word<PF_X8R8G8B8> {
    static constexpr bool kRuns = true;
    static constexpr int kBytes = 4;
    static std::uint32_t Load(const std::uint8_t* p) { return Load32(p) | 0xFF000000u; }
    static void Store(std::uint8_t* p, std::uint32_t w) { Store32(p, w | 0xFF000000u); }
};

template <>
struct Word<PF_R8G8B8> {
    static constexpr bool kRuns = true;
    static constexpr int kBytes = 3;
    static std::uint32_t Load(const std::uint8_t* p) {
        return 0xFF000000u | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    }
    static void Store(std::uint8_t* p, std::uint32_t w) {
        p[0] = static_cast<std::uint8_t>(w);
        p[1] = static_cast<std::uint8_t>(w >> 8);
        p[2] = static_cast<std::uint8_t>(w >> 16);
    }
};

template <>
struct Word<PF_A4R4G4B4> {
    static constexpr bool kRuns = true;
    static constexpr int kBytes = 2;
    static std::uint32_t Load(const std::uint8_t* p) {
        const std::uint32_t x = Load16(p);
        // Each 4-bit field v in its own byte, then v * 17 (no byte carries).
        return ((x & 0xF) | (x & 0xF0) << 4 | (x & 0xF00) << 8 | (x & 0xF000) << 12) * 17;
    }
    static void Store(std::uint8_t* p, std::uint32_t w) {
        Store16(p,
                (w >> 28) << 12 | ((w >> 20) & 15) << 8 | ((w >> 12) & 15) << 4 | ((w >> 4) & 15));
    }
};

template <>
struct Word<PF_R5G6B5> {
    static constexpr bool kRuns = true;
    static constexpr int kBytes = 2;
    static std::uint32_t Load(const std::uint8_t* p) {
        const std::uint32_t x = Load16(p);
        return 0xFF000000u | Replicate5(x >> 11) << 16 | Replicate6((x >> 5) & 63) << 8 |
               Replicate5(x & 31);
    }
    static void Store(std::uint8_t* p, std::uint32_t w) {
        Store16(p, ((w >> 19) & 31) << 11 | ((w >> 10) & 63) << 5 | ((w >> 3) & 31));
    }
};

template <>
struct Word<PF_X1R5G5B5> {
    static constexpr bool kRuns = true;
    static constexpr int kBytes = 2;
    static std::uint32_t Load(const std::uint8_t* p) {
        return 0xFF000000u | WordWiden555(Load16(p));
    }
    // Bit 15 keeps what the destination held.
    static void Store(std::uint8_t* p, std::uint32_t w) {
        Store16(p, (Load16(p) & 0x8000u) | WordFields555(w));
    }
};

template <>
struct Word<PF_A1R5G5B5> {
    static constexpr bool kRuns = true;
    static constexpr int kBytes = 2;
    static std::uint32_t Load(const std::uint8_t* p) {
        const std::uint32_t x = Load16(p);
        return (0u - (x >> 15)) << 24 | WordWiden555(x);
    }
    static void Store(std::uint8_t* p, std::uint32_t w) {
        Store16(p, (w >> 31) << 15 | WordFields555(w));
    }
};

#if defined(__SSE2__)
// The same rules on eight pixels at once, held as two registers of eight
// 16-bit lanes: `bg` with B in the low and G in the high byte, `ra` with R
// and A. Lanes<F>::Load8 and Store8 read and write eight stored pixels;
// kAlpha tells whether the format stores A.
template <int F>
struct Lanes {
    static constexpr bool kRuns = false;
};

inline __m128i Mask16(std::uint16_t m) { return _mm_set1_epi16(static_cast<short>(m)); }
inline __m128i And(__m128i a, std::uint16_t m) { return _mm_and_si128(a, Mask16(m)); }
inline __m128i Or(__m128i a, __m128i b) { return _mm_or_si128(a, b); }
template <int N>
inline __m128i Up(__m128i v, std::uint16_t m) {
    return And(_mm_slli_epi16(v, N), m);
}
template <int N>
inline __m128i Down(__m128i v, std::uint16_t m) {
    return And(_mm_srli_epi16(v, N), m);
}

inline __m128i LoadU(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void StoreU(std::uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// The 32-bit formats: split into the two halves of each pixel and back.
template <bool Opaque>
struct Lanes32 {
    static constexpr bool kRuns = true;
    static constexpr bool kAlpha = !Opaque;
    static constexpr int kBytes = 4;
    // `WantAlpha` false: the destination drops A, so its bits may be left.
    template <bool WantAlpha = true>
    static void Load8(const std::uint8_t* s, __m128i& bg, __m128i& ra) {
        const __m128i lo = LoadU(s), hi = LoadU(s + 16);
        // Sign extension lets the signed pack keep each half exactly.
        bg = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(lo, 16), 16),
                             _mm_srai_epi32(_mm_slli_epi32(hi, 16), 16));
        ra = _mm_packs_epi32(_mm_srai_epi32(lo, 16), _mm_srai_epi32(hi, 16));
        if constexpr (Opaque && WantAlpha) ra = Or(ra, Mask16(0xFF00));
    }
    static void Store8(std::uint8_t* d, __m128i bg, __m128i ra) {
        if constexpr (Opaque) ra = Or(ra, Mask16(0xFF00));
        StoreU(d, _mm_unpacklo_epi16(bg, ra));
        StoreU(d + 16, _mm_unpackhi_epi16(bg, ra));
    }
};
template <>
struct Lanes<PF_A8R8G8B8> : Lanes32<false> {};
template <>
struct Lanes<PF_X8R8G8B8> : Lanes32<true> {};

template <>
struct Lanes<PF_A4R4G4B4> {
    static constexpr bool kRuns = true;
    static constexpr bool kAlpha = true;  // whether A is stored
    static constexpr int kBytes = 2;
    static void Load8(const std::uint8_t* s, __m128i& bg, __m128i& ra) {
        const __m128i x = LoadU(s);
        const __m128i lowPair = Or(And(x, 0x000F), Up<4>(x, 0x0F00));         // B, G
        const __m128i highPair = Or(Down<8>(x, 0x000F), Down<4>(x, 0x0F00));  // R, A
        bg = Or(lowPair, _mm_slli_epi16(lowPair, 4));                         // v * 17
        ra = Or(highPair, _mm_slli_epi16(highPair, 4));
    }
    static void Store8(std::uint8_t* d, __m128i bg, __m128i ra) {
        StoreU(d, Or(Or(Down<4>(bg, 0x000F), Down<8>(bg, 0x00F0)),
                     Or(Up<4>(ra, 0x0F00), And(ra, 0xF000))));
    }
};

template <>
struct Lanes<PF_R5G6B5> {
    static constexpr bool kRuns = true;
    static constexpr bool kAlpha = false;  // whether A is stored
    static constexpr int kBytes = 2;
    static void Load8(const std::uint8_t* s, __m128i& bg, __m128i& ra) {
        const __m128i x = LoadU(s);
        bg = Or(Or(Up<3>(x, 0x00F8), Down<2>(x, 0x0007)), Or(Up<5>(x, 0xFC00), Down<1>(x, 0x0300)));
        ra = Or(Or(Down<8>(x, 0x00F8), _mm_srli_epi16(x, 13)), Mask16(0xFF00));
    }
    static void Store8(std::uint8_t* d, __m128i bg, __m128i ra) {
        StoreU(d, Or(Or(Down<3>(bg, 0x001F), Down<5>(bg, 0x07E0)), Up<8>(ra, 0xF800)));
    }
};

// R, G and B of the 5-bit formats, each field replicated to 8 bits.
inline __m128i Widen555BG(__m128i x) {
    return Or(Or(Up<3>(x, 0x00F8), Down<2>(x, 0x0007)), Or(Up<6>(x, 0xF800), Up<1>(x, 0x0700)));
}
inline __m128i Widen555R(__m128i x) { return Or(Down<7>(x, 0x00F8), Down<12>(x, 0x0007)); }
inline __m128i Fields555(__m128i bg, __m128i ra) {
    return Or(Or(Down<3>(bg, 0x001F), Down<6>(bg, 0x03E0)), Up<7>(ra, 0x7C00));
}

template <>
struct Lanes<PF_X1R5G5B5> {
    static constexpr bool kRuns = true;
    static constexpr bool kAlpha = false;  // whether A is stored
    static constexpr int kBytes = 2;
    static void Load8(const std::uint8_t* s, __m128i& bg, __m128i& ra) {
        const __m128i x = LoadU(s);
        bg = Widen555BG(x);
        ra = Or(Widen555R(x), Mask16(0xFF00));
    }
    // Bit 15 keeps what the destination held.
    static void Store8(std::uint8_t* d, __m128i bg, __m128i ra) {
        StoreU(d, Or(Fields555(bg, ra), And(LoadU(d), 0x8000)));
    }
};

template <>
struct Lanes<PF_A1R5G5B5> {
    static constexpr bool kRuns = true;
    static constexpr bool kAlpha = true;  // whether A is stored
    static constexpr int kBytes = 2;
    static void Load8(const std::uint8_t* s, __m128i& bg, __m128i& ra) {
        const __m128i x = LoadU(s);
        bg = Widen555BG(x);
        ra = Or(Widen555R(x), And(_mm_srai_epi16(x, 15), 0xFF00));  // bit 15 spread over A
    }
    static void Store8(std::uint8_t* d, __m128i bg, __m128i ra) {
        StoreU(d, Or(Fields555(bg, ra), And(ra, 0x8000)));
    }
};
#endif

// Converts `n` pixels; the two rows do not overlap (they are of different
// formats, so of different surfaces). Eight pixels at a time where SSE2
// runs both formats, then one at a time.
template <int S, int D>
void ConvertRow(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, std::int64_t n) {
    constexpr int SB = Word<S>::kBytes, DB = Word<D>::kBytes;
    std::int64_t j = 0;
#if defined(__SSE2__)
    // Between two 32-bit formats the plain loop vectorises by itself.
    if constexpr (Lanes<S>::kRuns && Lanes<D>::kRuns && (SB == 2 || DB == 2)) {
        for (; j + 8 <= n; j += 8) {
            __m128i bg, ra;
            if constexpr (SB == 4) {
                Lanes<S>::template Load8<Lanes<D>::kAlpha>(s + j * SB, bg, ra);
            } else {
                Lanes<S>::Load8(s + j * SB, bg, ra);
            }
            Lanes<D>::Store8(d + j * DB, bg, ra);
        }
    }
#endif
    for (; j < n; ++j) Word<D>::Store(d + j * DB, Word<S>::Load(s + j * SB));
}

// Copies one row of stored bytes. The library copy is the fastest but for
// a destination just ahead of its source modulo a page, where its string
// moves stall on every block; those rows go in 16-byte blocks instead.
inline void CopyRow(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    const bool overlap = d < s + n && s < d + n;
#if defined(__SSE2__)
    const std::uintptr_t ahead =
        (reinterpret_cast<std::uintptr_t>(d) - reinterpret_cast<std::uintptr_t>(s)) & 4095;
    if (!overlap && ahead != 0 && ahead < 256) {
        std::size_t i = 0;
        for (; i + 64 <= n; i += 64) {
            const __m128i a = LoadU(s + i), b = LoadU(s + i + 16);
            const __m128i c = LoadU(s + i + 32), e = LoadU(s + i + 48);
            StoreU(d + i, a);
            StoreU(d + i + 16, b);
            StoreU(d + i + 32, c);
            StoreU(d + i + 48, e);
        }
        for (; i + 16 <= n; i += 16) StoreU(d + i, LoadU(s + i));
        std::memcpy(d + i, s + i, n - i);
        return;
    }
#endif
    // Rows of one surface may overlap when it is its own source.
    if (overlap) {
        std::memmove(d, s, n);
    } else {
        std::memcpy(d, s, n);
    }
}

}  // namespace QelSDK::color
