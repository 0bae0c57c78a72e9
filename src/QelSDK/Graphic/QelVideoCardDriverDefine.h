#pragma once
// Small records the video-card driver interface passes: colours, points,
// rectangles and display modes.

#include <cstdint>

#include "QelSDK/Graphic/QelSurfaceBuffer.h"

namespace QelSDK {

// A colour as the render device and the drivers take it: the bytes B, G, R,
// A in memory, the A8R8G8B8 word 0xAARRGGBB. 255 is full intensity and full
// opacity.
struct COLOR32 {
    std::uint8_t b = 0;
    std::uint8_t g = 0;
    std::uint8_t r = 0;
    std::uint8_t a = 0;

    constexpr COLOR32() = default;
    constexpr COLOR32(std::uint8_t blue, std::uint8_t green, std::uint8_t red, std::uint8_t alpha)
        : b(blue), g(green), r(red), a(alpha) {}
    static constexpr COLOR32 FromARGB(std::uint32_t argb) {
        return COLOR32(static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 8),
                       static_cast<std::uint8_t>(argb >> 16),
                       static_cast<std::uint8_t>(argb >> 24));
    }
    // White with an alpha: the corners of the draws that take an alpha.
    static constexpr COLOR32 White(std::uint8_t alpha) { return COLOR32(255, 255, 255, alpha); }
    constexpr std::uint32_t ToARGB() const {
        return static_cast<std::uint32_t>(b) | static_cast<std::uint32_t>(g) << 8 |
               static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(a) << 24;
    }
    bool operator==(const COLOR32&) const = default;
};

static_assert(sizeof(COLOR32) == 4);

// A point of two ints (the destination of a surface copy).
struct POINT {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A rectangle of floats, the screen rectangle of DrawRect2D.
struct RECTF {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// A clear rectangle {x1, y1, x2, y2}.
struct D3DRECT {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
};

struct DISPLAYMODE {
    std::int32_t width = 0;
    std::int32_t height = 0;
    PIXELFORMAT format = PF_NONE;
    std::int32_t refreshRate = 0;
};

static_assert(sizeof(DISPLAYMODE) == 16);

}  // namespace QelSDK
