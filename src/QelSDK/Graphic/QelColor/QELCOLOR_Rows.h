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
// AVX2 where the compiler can build it beside the baseline code (GCC's
// per-function targets) and the processor has it.
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QELCOLOR_AVX2 1
#include <immintrin.h>
#else
#define QELCOLOR_AVX2 0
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
namespace sse2 {
using R = __m128i;
constexpr int kPixels = 8;
inline R Mask16(std::uint16_t m) { return _mm_set1_epi16(static_cast<short>(m)); }
inline R And(R a, std::uint16_t m) { return _mm_and_si128(a, Mask16(m)); }
inline R Or(R a, R b) { return _mm_or_si128(a, b); }
template <int N>
inline R Shl16(R v) {
    return _mm_slli_epi16(v, N);
}
template <int N>
inline R Shr16(R v) {
    return _mm_srli_epi16(v, N);
}
template <int N>
inline R Sar16(R v) {
    return _mm_srai_epi16(v, N);
}
template <int N>
inline R Shl32(R v) {
    return _mm_slli_epi32(v, N);
}
template <int N>
inline R Sar32(R v) {
    return _mm_srai_epi32(v, N);
}
inline R LoadU(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const R*>(p)); }
inline void StoreU(std::uint8_t* p, R v) { _mm_storeu_si128(reinterpret_cast<R*>(p), v); }
// Two registers of 32-bit lanes, each a sign-extended 16-bit value, as one
// of 16-bit lanes in the same order.
inline R Pack16(R lo, R hi) { return _mm_packs_epi32(lo, hi); }
// Pairs of 16-bit lanes as 32-bit lanes, in the same order.
inline void Interleave16(R bg, R ra, R& lo, R& hi) {
    lo = _mm_unpacklo_epi16(bg, ra);
    hi = _mm_unpackhi_epi16(bg, ra);
}
#include "QelSDK/Graphic/QelColor/QELCOLOR_Lanes.h"
}  // namespace sse2
#endif

#if QELCOLOR_AVX2
// The same in AVX2, for the processors that have it (chosen at run time).
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
using R = __m256i;
constexpr int kPixels = 16;
inline R Mask16(std::uint16_t m) { return _mm256_set1_epi16(static_cast<short>(m)); }
inline R And(R a, std::uint16_t m) { return _mm256_and_si256(a, Mask16(m)); }
inline R Or(R a, R b) { return _mm256_or_si256(a, b); }
template <int N>
inline R Shl16(R v) {
    return _mm256_slli_epi16(v, N);
}
template <int N>
inline R Shr16(R v) {
    return _mm256_srli_epi16(v, N);
}
template <int N>
inline R Sar16(R v) {
    return _mm256_srai_epi16(v, N);
}
template <int N>
inline R Shl32(R v) {
    return _mm256_slli_epi32(v, N);
}
template <int N>
inline R Sar32(R v) {
    return _mm256_srai_epi32(v, N);
}
inline R LoadU(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const R*>(p)); }
inline void StoreU(std::uint8_t* p, R v) { _mm256_storeu_si256(reinterpret_cast<R*>(p), v); }
// The packs and unpacks work within each 128-bit half; the permutes put
// the pixels back in order.
inline R Pack16(R lo, R hi) { return _mm256_permute4x64_epi64(_mm256_packs_epi32(lo, hi), 0xD8); }
inline void Interleave16(R bg, R ra, R& lo, R& hi) {
    const R a = _mm256_unpacklo_epi16(bg, ra), b = _mm256_unpackhi_epi16(bg, ra);
    lo = _mm256_permute2x128_si256(a, b, 0x20);
    hi = _mm256_permute2x128_si256(a, b, 0x31);
}
#include "QelSDK/Graphic/QelColor/QELCOLOR_Lanes.h"

// R8G8B8 into either 32-bit format (both then hold B, G, R, 255), four
// pixels a step; a step's 16-byte load stays inside the row. Answers how
// many pixels it converted.
inline std::int64_t Widen24(std::uint8_t* d, const std::uint8_t* s, std::int64_t n) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    std::int64_t j = 0;
    for (; j + 6 <= n; j += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * j));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * j),
                         _mm_or_si128(_mm_shuffle_epi8(x, spread), opaque));
    }
    return j;
}
}  // namespace avx2
#pragma GCC pop_options

inline bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Converts `n` pixels; the two rows do not overlap (they are of different
// formats, so of different surfaces). Groups of pixels in SSE2 (or AVX2)
// where both formats have lanes, then one at a time.
template <int S, int D>
void ConvertRow(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, std::int64_t n) {
    constexpr int SB = Word<S>::kBytes, DB = Word<D>::kBytes;
    std::int64_t j = 0;
#if QELCOLOR_AVX2
    if constexpr (S == PF_R8G8B8 && (D == PF_A8R8G8B8 || D == PF_X8R8G8B8)) {
        if (HasAvx2()) j = avx2::Widen24(d, s, n);
    }
#endif
#if defined(__SSE2__)
    // Between two 32-bit formats the plain loop vectorises by itself.
    if constexpr (sse2::Lanes<S>::kRuns && sse2::Lanes<D>::kRuns && (SB == 2 || DB == 2)) {
#if QELCOLOR_AVX2
        if (HasAvx2()) {
            j = avx2::ConvertLanes<S, D>(d, s, n);
        } else {
            j = sse2::ConvertLanes<S, D>(d, s, n);
        }
#else
        j = sse2::ConvertLanes<S, D>(d, s, n);
#endif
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
            const __m128i a = sse2::LoadU(s + i), b = sse2::LoadU(s + i + 16);
            const __m128i c = sse2::LoadU(s + i + 32), e = sse2::LoadU(s + i + 48);
            sse2::StoreU(d + i, a);
            sse2::StoreU(d + i + 16, b);
            sse2::StoreU(d + i + 32, c);
            sse2::StoreU(d + i + 48, e);
        }
        for (; i + 16 <= n; i += 16) sse2::StoreU(d + i, sse2::LoadU(s + i));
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
