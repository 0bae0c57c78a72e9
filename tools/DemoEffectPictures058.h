#pragma once
// The demo pictures of the layer effects 058 to 063 (062's streak is
// 034's "Parts01.png", drawn with 034's). Included by DemoEffectPictures.h
// below its drawing helpers, which these use.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <string>

namespace demo {

template <class Add>
void AddEffectPictures058(const std::string& e, Add&& add) {
    add(e + "058/chara.png", [] {
        // A standing figure on a transparent surround (32-bit with alpha).
        Canvas c(320, 440);
        for (int y = 0; y < 440; ++y)
            for (int x = 0; x < 320; ++x) {
                const int dx = x - 160, head = (y - 70) * (y - 70) + dx * dx;
                const bool body = y > 130 && y < 430 && dx * dx * 4 < (y - 100) * (y - 100);
                if (head < 55 * 55 || body)
                    c.Set(x, y, {static_cast<std::uint8_t>(120 + y / 4), 80, 160, 255});
            }
        return c;
    });
    add(e + "058/mask.png", [] {
        // The shape the pieces dissolve into: a soft diamond.
        Canvas c(512, 512);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                const int d = std::abs(x - 160) + std::abs(y - 220);
                if (d < 200)
                    c.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(255 - d)});
            }
        return c;
    });
    add(e + "059/back01.png",
        [] { return ScenePicture(320, 371, {40, 90, 170, 255}, {200, 220, 240, 255}, 59); });
    add(e + "059/back02.png",
        [] { return ScenePicture(320, 371, {10, 10, 50, 255}, {60, 40, 110, 255}, 59); });
    add(e + "059/ring.png", [] { return RingPicture(256, 24, {255, 240, 200, 255}); });
    int n = 0;
    for (const char* mask : {"mask_day", "mask_night", "mask_night2", "mask_dragon"}) {
        add(e + "059/" + mask + ".png", [n] {
            // A frame around the view, the middle clear.
            Canvas c(800, 742);
            for (int y = 0; y < 742; ++y)
                for (int x = 0; x < 800; ++x)
                    if (x < 90 || x > 710 || y < 90 || y > 652)
                        c.Set(x, y, CellColour(n * 3));
            Number(c, 380, 20, n, 4, {255, 255, 255, 255});
            return c;
        });
        ++n;
    }
    for (const auto& [name, tint] : {std::pair{"kiri001.png", Rgba{230, 230, 235, 0}},
                                     std::pair{"kiri002.png", Rgba{150, 120, 160, 0}}}) {
        const Rgba colour = tint;
        add(e + "060/" + name, [colour] {
            // A band soft at its top and bottom edges.
            Canvas c(256, 256);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) {
                    const int edge = 128 - std::abs(y - 128);
                    const int wave = (x * 7 + y * 3) % 40;
                    c.Set(x, y, {colour.r, colour.g, colour.b,
                                 static_cast<std::uint8_t>(std::min(200, edge * 2 + wave))});
                }
            return c;
        });
    }
    add(e + "061/parts01.png", [] { return GlowPicture(32, {255, 255, 255, 255}); });
    add(e + "063/Parts01.bmp", [] {
        // Grey noise from a fixed sequence, so every build draws the same.
        Canvas c(1024, 1024);
        std::uint32_t s = 63;
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1024; ++x) {
                s = s * 1664525u + 1013904223u;
                const auto v = static_cast<std::uint8_t>(s >> 24);
                c.Set(x, y, {v, v, v, 255});
            }
        return c;
    });
}

}  // namespace demo
