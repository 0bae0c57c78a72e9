/*
 * Computes a 32 x 32 picture pixel by pixel on the first call and returns a reference to that one
 * static image on every call, so the drawing cost is paid once.
 */
#include "CAppIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

const platform::IconImage& GetAppIcon117() {
    static const platform::IconImage icon = [] {
        platform::IconImage image;
        image.width = 32;
        image.height = 32;
        image.pixels.resize(32 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Distances are taken from pixel centres, which keeps the tile symmetric about 16.
                // The corner pixel at 0.5, 0.5 gives hypot(3.5, 3.5) = 4.95, beyond the radius of
                // 4, and so stays fully transparent.
                const double cx = x + 0.5, cy = y + 0.5;
                // A rounded tile, blue deepening downwards.
                const double corner = std::hypot(std::max(0.0, std::abs(cx - 16) - 12),
                                                 std::max(0.0, std::abs(cy - 16) - 12));
                std::uint32_t pixel = 0;
                if (corner <= 4.0) {
                    // Runs from 96 in the top row to 158 in the bottom one, so it never carries
                    // into green.
                    const std::uint32_t blue = 0x60 + static_cast<std::uint32_t>(y) * 2;
                    pixel = 0xFF000000u | (0x10u << 16) | (0x20u << 8) | blue;
                    // The moon: a disc with a disc taken out of it.
                    const bool disc = std::hypot(cx - 15, cy - 16) < 10;
                    const bool bite = std::hypot(cx - 20, cy - 12) < 8;
                    if (disc && !bite) pixel = 0xFFF4E6A0u;
                }
                image.pixels[static_cast<std::size_t>(y) * 32 + x] = pixel;
            }
        return image;
    }();
    return icon;
}
