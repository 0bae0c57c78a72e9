#pragma once
// The demo game's logo-scene pictures: the game's logo, the little bird
// with its prompt and the burst piece, the maker's logo, and the shards'
// mask. Saved like the layer pictures (".bmp" as 24-bit bitmaps, the
// others as PNG).
#include <cmath>
#include <string>
#include <vector>

#include "DemoLayerPictures.h"

namespace demo {

inline void Ring(Canvas& c, float cx, float cy, float outer, float inner, Rgba colour) {
    for (int y = static_cast<int>(cy - outer); y <= static_cast<int>(cy + outer); ++y)
        for (int x = static_cast<int>(cx - outer); x <= static_cast<int>(cx + outer); ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = dx * dx + dy * dy;
            if (d <= outer * outer && d >= inner * inner) c.Set(x, y, colour);
        }
}

// A star of `points` spikes between two radii, squeezed vertically.
inline void Star(Canvas& c, float cx, float cy, float outer, float inner, int points, float squeeze,
                 Rgba colour) {
    std::vector<std::pair<float, float>> p;
    for (int i = 0; i < points * 2; ++i) {
        const float a = static_cast<float>(M_PI) * i / points;
        const float r = i % 2 ? inner : outer;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a) * squeeze});
    }
    for (int y = static_cast<int>(cy - outer); y <= static_cast<int>(cy + outer); ++y)
        for (int x = static_cast<int>(cx - outer); x <= static_cast<int>(cx + outer); ++x)
            if (InPolygon(p, x + 0.5f, y + 0.5f)) c.Set(x, y, colour);
}

// "system\logo\parts01.png", 512 x 512: the game's emblem, drawn with its
// point (350, 420) at the screen's (470, 460), so it keeps above y 440.
inline Canvas DrawLogoEmblem() {
    Canvas c(512, 512);
    Disc(c, 256, 220, 200, Rgba{40, 52, 110, 255});
    Ring(c, 256, 220, 200, 186, Rgba{230, 190, 90, 255});
    Ring(c, 256, 220, 170, 164, Rgba{230, 190, 90, 255});
    Star(c, 256, 130, 46, 20, 5, 1.0f, Rgba{250, 220, 120, 255});
    const std::string name = QelSDK::ToSjis("モルヴァーン");
    const int width = static_cast<int>(name.size()) * 28;
    DrawPanelText(c, 256 - width / 2, 196, name, 28, 56, Rgba{40, 52, 110, 255}, kWhite);
    const std::string latin = "MORVANE";
    DrawPanelText(c, 256 - static_cast<int>(latin.size()) * 9, 270, latin, 18, 36,
                  Rgba{40, 52, 110, 255}, Rgba{230, 190, 90, 255});
    return c;
}

// A round bird, 96 x 128, its eyes shut and wings up when `pressed`.
inline void Bird(Canvas& c, int left, bool pressed) {
    const Rgba body{250, 170, 60, 255}, dark{60, 40, 30, 255}, belly{255, 230, 190, 255};
    Disc(c, left + 48.0f, 76, 38, body);
    Disc(c, left + 48.0f, 88, 22, belly);
    if (pressed) {
        Star(c, left + 12.0f, 50, 16, 8, 3, 1.0f, body);
        Star(c, left + 84.0f, 50, 16, 8, 3, 1.0f, body);
        Box(c, left + 32, 62, left + 42, 64, dark);
        Box(c, left + 54, 62, left + 64, 64, dark);
    } else {
        Disc(c, left + 37.0f, 63, 4, dark);
        Disc(c, left + 59.0f, 63, 4, dark);
    }
    Star(c, left + 48.0f, 74, 8, 3, 3, 0.6f, Rgba{240, 90, 40, 255});
    Box(c, left + 36, 112, left + 42, 124, Rgba{240, 90, 40, 255});
    Box(c, left + 54, 112, left + 60, 124, Rgba{240, 90, 40, 255});
}

// "system\logo\parts02.png", 512 x 512: the bird (0, 0)-(96, 128) and
// pressed (96, 0)-(192, 128), the prompt (192, 0)-(288, 64) and the burst
// piece (10, 170)-(256, 308).
inline Canvas DrawLogoParts() {
    Canvas c(512, 512);
    Bird(c, 0, false);
    Bird(c, 96, true);
    Panel(c, 196, 6, 284, 50, Rgba{255, 255, 255, 235}, Rgba{60, 60, 90, 255});
    Star(c, 240, 52, 10, 4, 3, 1.0f, Rgba{60, 60, 90, 255});
    const std::string prompt = QelSDK::ToSjis("クリック！");
    DrawPanelText(c, 240 - static_cast<int>(prompt.size()) * 4, 18, prompt, 8, 16,
                  Rgba{255, 255, 255, 235}, Rgba{40, 40, 70, 255});
    Star(c, 133, 239, 120, 70, 12, 0.55f, Rgba{250, 150, 40, 255});
    Star(c, 133, 239, 86, 48, 12, 0.55f, Rgba{255, 230, 90, 255});
    const std::string pop = QelSDK::ToSjis("パーン！");
    DrawPanelText(c, 133 - static_cast<int>(pop.size()) * 8, 223, pop, 16, 32,
                  Rgba{255, 230, 90, 255}, Rgba{200, 40, 30, 255});
    return c;
}

// "system\logo\Brelvin.bmp", 640 x 480: the maker's logo.
inline Canvas DrawMakerLogo() {
    Canvas c = Gradient(640, 480, {250, 250, 252, 255}, {225, 230, 240, 255});
    Disc(c, 320, 190, 70, Rgba{30, 60, 120, 255});
    Ring(c, 320, 190, 60, 52, Rgba{250, 250, 252, 255});
    DrawPanelText(c, 320 - 20, 150, "B", 40, 80, Rgba{30, 60, 120, 255}, kWhite);
    const std::string name = "BRELVIN";
    DrawPanelText(c, 320 - static_cast<int>(name.size()) * 14, 280, name, 28, 56,
                  Rgba{250, 250, 252, 255}, Rgba{30, 60, 120, 255});
    const std::string kana = QelSDK::ToSjis("ブレルヴィン");
    DrawPanelText(c, 320 - static_cast<int>(kana.size()) * 6, 350, kana, 12, 24,
                  Rgba{235, 238, 245, 255}, Rgba{90, 100, 130, 255});
    return c;
}

// "system\logo\mask.png", 32 x 32: an uneven shard, opaque white inside.
inline Canvas DrawShardMask() {
    Canvas c(32, 32);
    const std::vector<std::pair<float, float>> shard = {{2, 4},   {18, 0},  {31, 9},
                                                        {28, 27}, {12, 31}, {0, 20}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            c.Set(x, y, InPolygon(shard, x + 0.5f, y + 0.5f) ? kWhite : Rgba{255, 255, 255, 0});
    return c;
}

inline std::vector<LayerPicture> LogoPictures() {
    std::vector<LayerPicture> out;
    out.push_back({"system/logo/parts01.png", DrawLogoEmblem()});
    out.push_back({"system/logo/parts02.png", DrawLogoParts()});
    out.push_back({"system/logo/Brelvin.bmp", DrawMakerLogo()});
    out.push_back({"system/logo/mask.png", DrawShardMask()});
    return out;
}

}  // namespace demo
