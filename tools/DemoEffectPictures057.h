#pragma once
// The demo picture of the layer effect 057: one light pillar, cell 0 at
// (0, 0, 50, 255). Included by DemoEffectPictures.h below its drawing
// helpers, which it uses.
#include <cstdint>
#include <cstdlib>
#include <string>

namespace demo {

template <class Add>
void AddEffectPictures057(const std::string& e, Add&& add) {
    add(e + "057/Parts01.png", [] {
        // Bright along its middle, fading to the sides and towards its
        // far end, with the cell's edge and number over it.
        Canvas c(64, 256);
        for (int y = 0; y < 255; ++y)
            for (int x = 0; x < 50; ++x) {
                const int across = 255 - std::abs(2 * x - 49) * 255 / 49;
                const int along = 255 - y * 155 / 254;
                const Rgba base = CellColour(0);
                c.Set(x, y,
                      {static_cast<std::uint8_t>((base.r + 3 * 255) / 4),
                       static_cast<std::uint8_t>((base.g + 3 * 255) / 4),
                       static_cast<std::uint8_t>((base.b + 3 * 255) / 4),
                       static_cast<std::uint8_t>(std::max(48, across * along / 255))});
            }
        CellEdge(c, 0, 0, 50, 255);
        Number(c, 19, 8, 0, 4, kWhite);
        return c;
    });
}

}  // namespace demo
