#pragma once
// Per-frame alpha tables started at a frame: table T from frame k shows
// alpha T[f - k] while f - k lies inside it.

#include <cstddef>
#include <cstdint>

namespace LayerEffect {

// The alpha of frame f, or -1 outside the table.
template <std::size_t N>
int TimedAlpha(int f, int k, const std::uint8_t (&table)[N]) {
    const long i = static_cast<long>(f) - k;
    if (i < 0 || i >= static_cast<long>(N)) return -1;
    return table[i];
}

// True (with the alpha) when a timed layer is drawn: inside the table and
// not 0.
template <std::size_t N>
bool TimedLayer(int f, int k, const std::uint8_t (&table)[N], std::uint8_t& alpha) {
    const int a = TimedAlpha(f, k, table);
    if (a <= 0) return false;
    alpha = static_cast<std::uint8_t>(a);
    return true;
}

}  // namespace LayerEffect
