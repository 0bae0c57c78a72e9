#pragma once
// The two 8-bit palette formats: read through the palette of the transfer,
// never written (nothing chooses an index for a colour).

#include <cstdint>

#include "QelSDK/Graphic/QelColor/QELCOLOR_Transiter.h"

namespace QelSDK::color {

// 256 zero entries, for a palette source whose line access carries none.
const std::uint8_t* EmptyPalette();

// Reports, once per transfer, that a palette format cannot be written.
void ReportPaletteWrite();

template <>
struct Format<PF_P8> {
    static constexpr int kBytes = 1;
    static constexpr bool kWritable = false;
    static BGRA8 Widen(const std::uint8_t* p, const std::uint8_t* palette) {
        const std::uint8_t* e = palette + 4 * p[0];
        return {e[0], e[1], e[2], 255};
    }
};

template <>
struct Format<PF_A8P8> {
    static constexpr int kBytes = 1;
    static constexpr bool kWritable = false;
    static BGRA8 Widen(const std::uint8_t* p, const std::uint8_t* palette) {
        const std::uint8_t* e = palette + 4 * p[0];
        return {e[0], e[1], e[2], e[3]};
    }
};

}  // namespace QelSDK::color
