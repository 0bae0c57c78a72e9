#pragma once
// The demo pictures of layer effect 055 (the charge-up and beam): its
// parts sheet, its background and the beam sprite's frames
// ("adv\sprite\beam01.txt" cuts them). Included by DemoEffectPictures.h
// below its drawing helpers, which these use. 055's blue glow is the
// shared "汎用青Oグラデ.png" drawn there.
#include <string>
#include <vector>

namespace demo {

// The cells of 055's parts sheet, numbered in this order: the zooming
// picture, the inner picture, the halo (both halos cut it), the core, the
// aura, eight sparks, the centre glow, the large flash, the burst.
inline std::vector<Cell> Effect055Cells() {
    std::vector<Cell> cells = {{170, 0, 330, 120},
                               {340, 0, 500, 120},
                               {0, 130, 150, 229},
                               {150, 130, 290, 200},
                               {290, 130, 470, 270}};
    for (int k = 0; k < 8; ++k) cells.push_back({60 * k, 460, 60 * k + 60, 510});
    cells.push_back({0, 230, 80, 290});
    cells.push_back({130, 300, 258, 428});
    cells.push_back({0, 300, 128, 428});
    return cells;
}

template <class Add>
void AddEffectPictures055(const std::string& e, Add&& add) {
    add(e + "055/Parts01.png", [] { return CellPicture(512, 512, Effect055Cells()); });
    add(e + "055/BG01.png", [] {
        return ScenePicture(512, 384, {10, 20, 60, 255}, {60, 30, 90, 255}, 55);
    });
    // Four beam frames of 64 x 128, bright along the middle, numbered.
    add("adv/sprite/beam01.png", [] {
        Canvas c(256, 128);
        for (int k = 0; k < 4; ++k) {
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 64; ++x) {
                    const float d = std::fabs(x + 0.5f - 32) / 32;
                    Rgba p = CellColour(6 + k);
                    p.a = static_cast<std::uint8_t>(255 * (1 - d * d));
                    c.Set(64 * k + x, y, p);
                }
            Box(c, 64 * k + 28, 0, 64 * k + 36, 128, kWhite);
            Number(c, 64 * k + 8, 8, k, 3, kWhite);
        }
        return c;
    });
}

}  // namespace demo
