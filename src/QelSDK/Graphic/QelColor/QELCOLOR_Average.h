#pragma once
// The area-average routine of the plane transfer, one per pair of formats:
// every destination pixel is the box-filtered mean of the source pixels
// under its footprint, with exact partial coverage at the footprint's
// edges. The mean is narrowed into the source format first, so it never
// carries more precision than the source holds.

#include <algorithm>
#include <cstdint>

#include "QelSDK/Graphic/QelColor/QELCOLOR_Routines.h"

namespace QelSDK::color {

// Channel sums, in the order A, R, G, B.
struct Sums {
    float a = 0, r = 0, g = 0, b = 0;
    void Add(BGRA8 c, float w) {
        a += c.a * w;
        r += c.r * w;
        g += c.g * w;
        b += c.b * w;
    }
    void Add(const Sums& s, float w) {
        a += s.a * w;
        r += s.r * w;
        g += s.g * w;
        b += s.b * w;
    }
};

// One footprint edge pair on one axis, already held inside the surface.
struct Span {
    float first, last;  // [first, last), last > first
    std::uint32_t fi, li;
    float ff, fl;  // fractional parts
    explicit Span(float a, float b)
        : first(a),
          last(b),
          fi(static_cast<std::uint32_t>(a)),
          li(static_cast<std::uint32_t>(b)),
          ff(a - static_cast<float>(fi)),
          fl(b - static_cast<float>(li)) {}
};

// Sum over one source row: the first column by its weight, then the last
// (only when it is covered), then the whole columns between, left to right.
template <int S>
Sums RowSum(const std::uint8_t* row, const Span& x, const std::uint8_t* palette) {
    constexpr int B = Format<S>::kBytes;
    Sums s;
    if (x.li > x.fi) {
        s.Add(Format<S>::Widen(row + std::size_t{x.fi} * B, palette), 1.0f - x.ff);
        if (x.fl > 0) s.Add(Format<S>::Widen(row + std::size_t{x.li} * B, palette), x.fl);
        for (std::uint32_t c = x.fi + 1; c < x.li; ++c) {
            s.Add(Format<S>::Widen(row + std::size_t{c} * B, palette), 1.0f);
        }
    } else {
        s.Add(Format<S>::Widen(row + std::size_t{x.fi} * B, palette), x.last - x.first);
    }
    return s;
}

inline std::uint8_t Mean(float sum, float inverseArea) {
    const float v = sum * inverseArea;
    return v > 255.0f ? 255 : static_cast<std::uint8_t>(v);
}

template <int S, int D>
void AverageRoutine(const Transfer& t) {
    constexpr int DB = Format<D>::kBytes;
    const float rx = static_cast<float>(t.s.width) / static_cast<float>(t.d.width);
    const float ry = static_cast<float>(t.s.height) / static_cast<float>(t.d.height);
    const float sx = static_cast<float>(t.s.left), sy = static_cast<float>(t.s.top);
    const float srcW = static_cast<float>(t.src->GetWidth());
    const float srcH = static_cast<float>(t.src->GetHeight());
    const std::int64_t i0 = std::max<std::int64_t>(0, -t.d.left);
    const std::int64_t i1 = std::min<std::int64_t>(t.d.width, t.dst->GetWidth() - t.d.left);
    const std::int64_t j0 = std::max<std::int64_t>(0, -t.d.top);
    const std::int64_t j1 = std::min<std::int64_t>(t.d.height, t.dst->GetHeight() - t.d.top);
    for (std::int64_t j = j0; j < j1; ++j) {
        const float top = std::max(sy + static_cast<float>(j) * ry, 0.0f);
        const float bottom = std::min(sy + static_cast<float>(j + 1) * ry, srcH);
        if (!(bottom > top)) continue;  // the footprint lies outside the source
        const Span y(top, bottom);
        std::uint8_t* d = t.dst->GetLine(static_cast<std::uint32_t>(t.d.top + j));
        for (std::int64_t i = i0; i < i1; ++i) {
            const float left = std::max(sx + static_cast<float>(i) * rx, 0.0f);
            const float right = std::min(sx + static_cast<float>(i + 1) * rx, srcW);
            if (!(right > left)) continue;
            const Span x(left, right);
            Sums sum;
            if (y.li > y.fi) {
                sum.Add(RowSum<S>(t.src->GetLine(y.fi), x, t.palette), 1.0f - y.ff);
                if (y.fl > 0) sum.Add(RowSum<S>(t.src->GetLine(y.li), x, t.palette), y.fl);
                for (std::uint32_t r = y.fi + 1; r < y.li; ++r) {
                    sum.Add(RowSum<S>(t.src->GetLine(r), x, t.palette), 1.0f);
                }
            } else {
                sum.Add(RowSum<S>(t.src->GetLine(y.fi), x, t.palette), bottom - top);
            }
            const float inverse = 1.0f / ((right - left) * (bottom - top));
            const BGRA8 mean{Mean(sum.b, inverse), Mean(sum.g, inverse), Mean(sum.r, inverse),
                             Mean(sum.a, inverse)};
            std::uint8_t* p = d + (t.d.left + i) * DB;
            if constexpr (S == D) {
                Format<D>::Narrow(p, mean);
            } else {
                std::uint8_t held[4] = {};
                Format<S>::Narrow(held, mean);
                Format<D>::Narrow(p, Format<S>::Widen(held, t.palette));
            }
        }
    }
}

}  // namespace QelSDK::color
