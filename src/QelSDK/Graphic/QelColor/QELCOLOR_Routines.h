#pragma once
// The copy, stretch and fill routines of the plane transfer, one per pair
// of formats, built from the per-format rules. A routine works on two
// locked surfaces and clips what it writes and reads to them.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "QelSDK/Graphic/QelColor/QELCOLOR_P8.h"
#include "QelSDK/Graphic/QelColor/QELCOLOR_Rows.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"

namespace QelSDK::color {

// A rectangle as position and size, in 64 bits so that no edge overflows.
struct Area {
    std::int64_t left, top, width, height;
};

// One transfer between two locked surfaces.
struct Transfer {
    const ISurfaceBufferInfo* dst;
    const ISurfaceBufferInfo* src;
    Area d, s;
    const std::uint8_t* palette;  // the source's, for the palette formats
};

using Routine = void (*)(const Transfer&);

// Calls f(j) for j in [first, last), eight at a time where it can.
template <class F>
inline void Unrolled8(std::int64_t first, std::int64_t last, F&& f) {
    std::int64_t j = first;
    for (; j + 8 <= last; j += 8) {
        for (int k = 0; k < 8; ++k) f(j + k);
    }
    for (; j < last; ++j) f(j);
}

template <int S, int D>
inline void ConvertPixel(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* palette) {
    if constexpr (S == D) {
        std::memcpy(d, s, Format<S>::kBytes);  // stored bits travel unchanged
    } else {
        Format<D>::Narrow(d, Format<S>::Widen(s, palette));
    }
}

// Copies rows i0 to i1 - 1 as one block when each surface stores them one
// after another without gaps (whole rows, rows as long as the pitch), in
// the same order. False when they are not so stored, or overlap.
inline bool CopyBlock(const Transfer& t, std::int64_t i0, std::int64_t i1, std::int64_t j0,
                      std::int64_t j1, int bytesPerPixel) {
    const std::int64_t rowBytes = (j1 - j0) * bytesPerPixel;
    const std::int64_t rows = i1 - i0;
    auto* d0 =
        t.dst->GetLine(static_cast<std::uint32_t>(t.d.top + i0)) + (t.d.left + j0) * bytesPerPixel;
    const auto* s0 =
        t.src->GetLine(static_cast<std::uint32_t>(t.s.top + i0)) + (t.s.left + j0) * bytesPerPixel;
    if (rows == 1) {
        CopyRow(d0, s0, static_cast<std::size_t>(rowBytes));
        return true;
    }
    auto* dn = t.dst->GetLine(static_cast<std::uint32_t>(t.d.top + i1 - 1)) +
               (t.d.left + j0) * bytesPerPixel;
    const auto* sn = t.src->GetLine(static_cast<std::uint32_t>(t.s.top + i1 - 1)) +
                     (t.s.left + j0) * bytesPerPixel;
    const std::int64_t span = (rows - 1) * rowBytes;
    if (dn - d0 != span || sn - s0 != span) return false;
    if (t.dst->GetPitch() != rowBytes || t.src->GetPitch() != rowBytes) return false;
    const auto bytes = static_cast<std::size_t>(rows * rowBytes);
    // A surface copied onto itself keeps the row order of the plain loop.
    if (d0 < s0 + bytes && s0 < d0 + bytes) return false;
    std::memcpy(d0, s0, bytes);
    return true;
}

// Equal sizes: rows and columns pair one to one; the part of the pair that
// lies outside either surface is left out.
template <int S, int D>
void CopyRoutine(const Transfer& t) {
    constexpr int SB = Format<S>::kBytes, DB = Format<D>::kBytes;
    const std::int64_t j0 = std::max({std::int64_t{0}, -t.d.left, -t.s.left});
    const std::int64_t j1 =
        std::min({t.d.width, t.dst->GetWidth() - t.d.left, t.src->GetWidth() - t.s.left});
    const std::int64_t i0 = std::max({std::int64_t{0}, -t.d.top, -t.s.top});
    const std::int64_t i1 =
        std::min({t.d.height, t.dst->GetHeight() - t.d.top, t.src->GetHeight() - t.s.top});
    if (j0 >= j1 || i0 >= i1) return;
    if constexpr (S == D) {
        if (CopyBlock(t, i0, i1, j0, j1, SB)) return;
    }
    for (std::int64_t i = i0; i < i1; ++i) {
        std::uint8_t* d =
            t.dst->GetLine(static_cast<std::uint32_t>(t.d.top + i)) + (t.d.left + j0) * DB;
        const std::uint8_t* s =
            t.src->GetLine(static_cast<std::uint32_t>(t.s.top + i)) + (t.s.left + j0) * SB;
        if constexpr (S == D) {
            CopyRow(d, s, static_cast<std::size_t>((j1 - j0) * SB));
        } else if constexpr (Word<S>::kRuns && Word<D>::kRuns) {
            ConvertRow<S, D>(d, s, j1 - j0);
        } else {
            Unrolled8(0, j1 - j0, [&](std::int64_t j) {
                ConvertPixel<S, D>(d + j * DB, s + j * SB, t.palette);
            });
        }
    }
}

// The nearest source index of destination index j in 16.16 fixed point,
// held inside [lo, hi] (the source rectangle within its surface).
inline std::int64_t Sample(std::int64_t origin, std::uint64_t step, std::int64_t j, std::int64_t lo,
                           std::int64_t hi) {
    const std::int64_t k =
        origin + static_cast<std::int64_t>((static_cast<std::uint64_t>(j) * step + 0x7FFF) >> 16);
    return std::clamp(k, lo, hi);
}

// Different sizes: nearest neighbour. The mapping is that of the whole
// rectangles; only destination pixels inside their surface are written.
template <int S, int D>
void StretchRoutine(const Transfer& t) {
    constexpr int SB = Format<S>::kBytes, DB = Format<D>::kBytes;
    const std::int64_t cmin = std::max<std::int64_t>(t.s.left, 0);
    const std::int64_t cmax = std::min<std::int64_t>(t.s.left + t.s.width, t.src->GetWidth()) - 1;
    const std::int64_t rmin = std::max<std::int64_t>(t.s.top, 0);
    const std::int64_t rmax = std::min<std::int64_t>(t.s.top + t.s.height, t.src->GetHeight()) - 1;
    if (cmin > cmax || rmin > rmax) return;
    const std::uint64_t stepX =
        (static_cast<std::uint64_t>(t.s.width) << 16) / static_cast<std::uint64_t>(t.d.width);
    const std::uint64_t stepY =
        (static_cast<std::uint64_t>(t.s.height) << 16) / static_cast<std::uint64_t>(t.d.height);
    const std::int64_t j0 = std::max<std::int64_t>(0, -t.d.left);
    const std::int64_t j1 = std::min<std::int64_t>(t.d.width, t.dst->GetWidth() - t.d.left);
    const std::int64_t i0 = std::max<std::int64_t>(0, -t.d.top);
    const std::int64_t i1 = std::min<std::int64_t>(t.d.height, t.dst->GetHeight() - t.d.top);
    for (std::int64_t i = i0; i < i1; ++i) {
        const std::int64_t row = Sample(t.s.top, stepY, i, rmin, rmax);
        const std::uint8_t* s = t.src->GetLine(static_cast<std::uint32_t>(row));
        std::uint8_t* d = t.dst->GetLine(static_cast<std::uint32_t>(t.d.top + i));
        Unrolled8(j0, j1, [&](std::int64_t j) {
            const std::int64_t col = Sample(t.s.left, stepX, j, cmin, cmax);
            ConvertPixel<S, D>(d + (t.d.left + j) * DB, s + col * SB, t.palette);
        });
    }
}

// Fills an area that lies inside the surface. Every format but X1R5G5B5
// narrows the colour once; X1R5G5B5 keeps each pixel's bit 15.
template <int F>
void FillRoutine(const ISurfaceBufferInfo& info, const Area& a, BGRA8 color) {
    constexpr int B = Format<F>::kBytes;
    const std::size_t rowBytes = static_cast<std::size_t>(a.width * B);
    std::uint8_t pixel[4] = {};
    Format<F>::Narrow(pixel, color);
    for (std::int64_t i = 0; i < a.height; ++i) {
        std::uint8_t* d = info.GetLine(static_cast<std::uint32_t>(a.top + i)) + a.left * B;
        if constexpr (F == PF_X1R5G5B5) {
            Unrolled8(0, a.width, [&](std::int64_t j) { Format<F>::Narrow(d + j * B, color); });
        } else if (i == 0) {
            Unrolled8(0, a.width, [&](std::int64_t j) { std::memcpy(d + j * B, pixel, B); });
        } else {
            std::memcpy(d, info.GetLine(static_cast<std::uint32_t>(a.top)) + a.left * B, rowBytes);
        }
    }
}

}  // namespace QelSDK::color
