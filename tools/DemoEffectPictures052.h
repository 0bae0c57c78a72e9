#pragma once
// The demo picture of layer effect 052: the strikes' light bar. Included
// by DemoEffectPictures.h below its drawing helpers, which it uses.
#include <cstdint>
#include <string>

namespace demo {

template <class Add>
void AddEffectPictures052(const std::string& e, Add&& add) {
    add(e + "052/Parts01.png", [] {
        // Cell 0 is the whole bar (0, 0)-(256, 32), numbered in its top
        // rows; cell 1, the flying bar's (0, 5)-(256, 27), lies inside it.
        // Both fade in from the left, as a light bar's tail.
        Canvas c(256, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 256; ++x) {
                const int cell = y >= 5 && y < 27 ? 1 : 0;
                c.Set(x, y, CellColour(cell * 5, static_cast<std::uint8_t>(x)));
            }
        Number(c, 240, 0, 0, 1, kWhite);
        Number(c, 220, 8, 1, 3, kWhite);
        return c;
    });
}

}  // namespace demo
