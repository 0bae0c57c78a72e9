#pragma once
// The demo game's layer-effect pictures, at the sizes the effects' cells
// use. Every cell is filled in a colour of its own and carries its number,
// so a wrong cell shows on screen. The demo data tool writes them into
// adv.dat; the effect tests and the fuzz seeds write the same ones into
// their scratch folders. Paths use '/' and UTF-8 names.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DemoLayerPictures.h"
#include "scene/adv/AdvAssetPaths.h"

namespace demo {

// A cell of a picture in texels.
struct Cell {
    int left, top, right, bottom;
};

// A 3 x 5 pixel digit, each pixel drawn as a `scale` square.
inline void Digit(Canvas& c, int x, int y, int digit, int scale, Rgba colour) {
    static const char* const kGlyphs[10] = {"111101101101111", "010110010010111", "111001111100111",
                                            "111001111001111", "101101111001001", "111100111001111",
                                            "111100111101111", "111001001001001", "111101111101111",
                                            "111101111001111"};
    if (digit < 0 || digit > 9) return;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
            if (kGlyphs[digit][row * 3 + col] == '1')
                Box(c, x + col * scale, y + row * scale, x + (col + 1) * scale,
                    y + (row + 1) * scale, colour);
}

// A number drawn left to right from (x, y).
inline void Number(Canvas& c, int x, int y, int number, int scale, Rgba colour) {
    const std::string digits = std::to_string(number < 0 ? -number : number);
    for (std::size_t i = 0; i < digits.size(); ++i)
        Digit(c, x + static_cast<int>(i) * 4 * scale, y, digits[i] - '0', scale, colour);
}

// One colour of a wheel of twelve, by index.
inline Rgba CellColour(int i, std::uint8_t alpha = 255) {
    static const Rgba kWheel[12] = {{230, 80, 80, 255},  {230, 150, 60, 255}, {220, 210, 70, 255},
                                    {130, 210, 70, 255}, {60, 200, 120, 255}, {60, 200, 200, 255},
                                    {70, 150, 230, 255}, {90, 90, 230, 255},  {160, 80, 230, 255},
                                    {220, 80, 200, 255}, {230, 80, 140, 255}, {170, 170, 170, 255}};
    Rgba c = kWheel[((i % 12) + 12) % 12];
    c.a = alpha;
    return c;
}

// A white border one pixel wide just inside the rectangle.
inline void CellEdge(Canvas& c, int left, int top, int right, int bottom,
                     std::uint8_t alpha = 255) {
    const Rgba edge{255, 255, 255, alpha};
    Box(c, left, top, right, top + 1, edge);
    Box(c, left, bottom - 1, right, bottom, edge);
    Box(c, left, top, left + 1, bottom, edge);
    Box(c, right - 1, top, right, bottom, edge);
}

// A numbered cell: its colour, a light border, the number in its corner
// (scaled to the cell's height).
inline void NumberedCell(Canvas& c, int left, int top, int right, int bottom, int number,
                         std::uint8_t alpha = 255) {
    Box(c, left, top, right, bottom, CellColour(number, alpha));
    CellEdge(c, left, top, right, bottom, alpha);
    const int scale = std::max(1, std::min((bottom - top) / 8, (right - left) / 16));
    Number(c, left + 2 + scale, top + 2 + scale, number, scale, {255, 255, 255, 255});
}

// A picture cut into the given cells, numbered in order, on transparency.
inline Canvas CellPicture(int width, int height, const std::vector<Cell>& cells) {
    Canvas c(width, height);
    for (std::size_t i = 0; i < cells.size(); ++i)
        NumberedCell(c, cells[i].left, cells[i].top, cells[i].right, cells[i].bottom,
                     static_cast<int>(i));
    return c;
}

// A strip of cells `pitch` rows apart, `rows` rows high from `first`.
inline Canvas StripPicture(int width, int cells, int pitch) {
    Canvas c(width, cells * pitch);
    for (int k = 0; k < cells; ++k) {
        // A tail: transparent at the left, opaque at the right.
        for (int x = 0; x < width; ++x) {
            Rgba colour = CellColour(k, static_cast<std::uint8_t>(x * 255 / (width - 1)));
            for (int y = k * pitch + 1; y < k * pitch + pitch - 1; ++y) c.Set(x, y, colour);
        }
        Number(c, width - 40, k * pitch + 5, k, 3, {255, 255, 255, 255});
    }
    return c;
}

// A soft round glow: opaque in the middle, fading to nothing at the edge.
inline Canvas GlowPicture(int size, Rgba colour) {
    Canvas c(size, size);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d =
                std::sqrt((x + 0.5f - r) * (x + 0.5f - r) + (y + 0.5f - r) * (y + 0.5f - r));
            const float t = std::clamp(1.0f - d / r, 0.0f, 1.0f);
            Rgba p = colour;
            p.a = static_cast<std::uint8_t>(255 * t * t);
            c.Set(x, y, p);
        }
    return c;
}

// A ring of the given thickness.
inline Canvas RingPicture(int size, int thickness, Rgba colour) {
    Canvas c(size, size);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d =
                std::sqrt((x + 0.5f - r) * (x + 0.5f - r) + (y + 0.5f - r) * (y + 0.5f - r));
            if (d <= r - 1 && d >= r - 1 - thickness) c.Set(x, y, colour);
        }
    return c;
}

// A full-screen scene picture with its name's number in the middle.
inline Canvas ScenePicture(int width, int height, Rgba top, Rgba bottom, int number) {
    Canvas c = Gradient(width, height, top, bottom);
    Number(c, width / 2 - 24, height / 2 - 20, number, 8, {255, 255, 255, 255});
    return c;
}

// Cells on a grid of `size` squares, `columns` a row.
inline std::vector<Cell> Grid(int columns, int rows, int size) {
    std::vector<Cell> cells;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k)
            cells.push_back({k * size, r * size, (k + 1) * size, (r + 1) * size});
    return cells;
}

// The comic-panel sheets of 011, 012, 014 and 018: 160 x 120 panels at
// x = 0, 170, 340 on rows 0, 130, 260, 390.
inline std::vector<Cell> PanelSheet() {
    std::vector<Cell> cells;
    for (int top : {0, 130, 260, 390})
        for (int left : {0, 170, 340}) cells.push_back({left, top, left + 170 - 10, top + 120});
    return cells;
}

// A path of the data ('\\' between the parts) with '/'.
inline std::string SlashPath(std::string path) {
    for (char& ch : path)
        if (ch == '\\') ch = '/';
    return path;
}

}  // namespace demo
// Later effects' pictures, drawn with the helpers above.
#include "DemoEffectPictures052.h"
#include "DemoEffectPictures054.h"
#include "DemoEffectPictures055.h"
#include "DemoEffectPictures057.h"
#include "DemoEffectPictures058.h"
#include "DemoEffectPictures064.h"
namespace demo {

struct EffectPicture {
    std::string path;  // '/' between the parts, UTF-8
    std::function<Canvas()> draw;
};

// The pictures of the effects 019 to 049 (DemoEffectPictures2.h).
inline std::vector<EffectPicture> EffectPictures2();

// The pictures of the layer effects 001 to 076 (drawn when asked).
inline std::vector<EffectPicture> EffectPictures() {
    const std::string e = "adv/effect/";
    std::vector<EffectPicture> out;
    auto add = [&](std::string path, std::function<Canvas()> draw) {
        out.push_back({std::move(path), std::move(draw)});
    };
    // The tails and rings of 001-003 and 007, the mist, the sparks.
    add(e + "kiri/shippo.png", [] { return StripPicture(256, 14, 25); });
    add(e + "kiri/Wa.png", [] { return RingPicture(128, 10, {200, 230, 255, 255}); });
    add(e + "kiri/maru.png", [] {
        Canvas c(64, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x) {
                const float dy = std::fabs(y + 0.5f - 8) / 8;
                const float dx = x < 20 ? x / 20.0f : x > 44 ? (63 - x) / 20.0f : 1.0f;
                c.Set(x, y, {230, 240, 255, static_cast<std::uint8_t>(255 * dx * (1 - dy))});
            }
        return c;
    });
    add(e + "汎用青Oグラデ.png", [] { return GlowPicture(256, {90, 160, 255, 255}); });
    add(e + "汎用黄グラデ.png", [] { return GlowPicture(256, {255, 210, 80, 255}); });
    add(e + "青火花.png", [] { return GlowPicture(16, {160, 200, 255, 255}); });
    add(e + "黄火花.png", [] { return GlowPicture(16, {255, 230, 140, 255}); });
    // 004: three bands of speed lines, a background, the sprite cells.
    add(e + "004/parts01.png", [] {
        Canvas c = CellPicture(512, 256, {{0, 0, 512, 96}, {0, 96, 512, 160}, {0, 160, 512, 256}});
        for (int y = 4; y < 256; y += 9) Box(c, 40 + (y * 37) % 300, y, 500, y + 2, kWhite);
        return c;
    });
    add(e + "004/parts02.png", [] {
        return ScenePicture(320, 240, {40, 20, 80, 255}, {200, 80, 60, 255}, 4);
    });
    add(e + "004/sprite.png", [] { return CellPicture(128, 64, Grid(4, 2, 32)); });
    // 005: background, flash, character (two cells), impact sprite cells.
    add(e + "005/bg.bmp", [] {
        return ScenePicture(640, 480, {20, 30, 70, 255}, {90, 60, 120, 255}, 5);
    });
    add(e + "005/bom.png", [] {
        // Three explosion frames (bom.txt) and the flash cell at the lower right.
        Canvas c =
            CellPicture(512, 512, {{0, 0, 256, 256}, {256, 0, 512, 256}, {0, 256, 256, 512}});
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) c.Set(256 + x, 256 + y, {255, 250, 220, 255});
        Number(c, 300, 300, 3, 8, {230, 120, 60, 255});
        return c;
    });
    add(SlashPath(kEffect005CharacterPicture), [] {
        Canvas c(128, 256);
        // Haru standing, then the same figure lit for the flash.
        for (int cell = 0; cell < 2; ++cell) {
            const int x0 = cell * 64;
            const Rgba hair = cell ? Rgba{255, 240, 200, 255} : Rgba{90, 60, 40, 255};
            const Rgba dress = cell ? Rgba{255, 255, 255, 255} : Rgba{80, 120, 200, 255};
            Disc(c, x0 + 32.0f, 40, 22, hair);
            Disc(c, x0 + 32.0f, 46, 16, {250, 220, 200, 255});
            Box(c, x0 + 14, 70, x0 + 50, 250, dress);
            Number(c, x0 + 4, 4, cell, 2, {255, 0, 0, 255});
        }
        return c;
    });
    add(e + "005/parts01.png", [] { return CellPicture(256, 128, Grid(4, 2, 64)); });
    // 008 and 009: the fire scene.
    add(e + "008_009/BG01.png", [] {
        Canvas c(512, 384);
        Box(c, 0, 300, 512, 384, {30, 20, 20, 255});  // the ground; the sky stays clear
        Number(c, 8, 310, 8, 6, {255, 255, 255, 255});
        return c;
    });
    add(e + "008_009/BG02.bmp", [] {
        return ScenePicture(256, 192, {60, 10, 10, 255}, {200, 90, 30, 255}, 9);
    });
    add(e + "008_009/Fire.png", [] {
        // Sprite cells above (sprite.txt), the flame column at (257, 256)-(320, 512).
        Canvas c = CellPicture(512, 512, Grid(8, 4, 64));
        for (int y = 256; y < 512; ++y)
            for (int x = 257; x < 320; ++x)
                c.Set(x, y,
                      {255, static_cast<std::uint8_t>(250 - (y - 256) * 170 / 255), 40,
                       static_cast<std::uint8_t>(255 - (y - 256) / 2)});
        return c;
    });
    add(e + "008_009/hirahira.png", [] { return CellPicture(96, 32, Grid(3, 1, 32)); });
    add(e + "008_009/009_Parts01.png", [] {
        return ScenePicture(448, 480, {80, 20, 20, 255}, {20, 10, 10, 255}, 9);
    });
    // 010: three strips.
    add(e + "010/parts01.png", [] {
        return CellPicture(256, 75, {{0, 0, 256, 25}, {0, 25, 256, 50}, {0, 50, 256, 75}});
    });
    // The panel sheets.
    add(e + "011/Parts01.png", [] {
        std::vector<Cell> cells = PanelSheet();
        cells[2].right = 510;  // 011's third panel is 170 wide
        return CellPicture(512, 512, cells);
    });
    add(e + "012/Parts01.png", [] {
        std::vector<Cell> cells = PanelSheet();
        cells.push_back({350, 0, 510, 120});
        return CellPicture(512, 512, cells);
    });
    add(e + "013/Parts01.png", [] {
        return CellPicture(
            512, 512,
            {{250, 0, 475, 225}, {0, 0, 225, 225}, {1, 251, 225, 475}, {261, 260, 401, 340}});
    });
    add(e + "013/parts02.png", [] { return CellPicture(128, 64, Grid(4, 2, 32)); });
    add(e + "014/Parts01.png", [] {
        return CellPicture(512, 256,
                           {{0, 0, 160, 120},
                            {175, 0, 335, 120},
                            {340, 0, 500, 120},
                            {0, 125, 160, 245},
                            {175, 125, 335, 245}});
    });
    add(e + "014/Parts02.png", [] {
        Canvas c(512, 256);
        const Cell cells[5] = {{0, 0, 160, 120},
                               {175, 0, 335, 120},
                               {340, 0, 500, 120},
                               {0, 125, 160, 245},
                               {175, 125, 335, 245}};
        for (int i = 0; i < 5; ++i) {
            Box(c, cells[i].left, cells[i].top, cells[i].right, cells[i].bottom,
                {240, 240, 255, 255});
            Number(c, cells[i].left + 6, cells[i].top + 6, i, 6, CellColour(i));
        }
        return c;
    });
    add(e + "015/Parts01.png", [] { return CellPicture(256, 256, Grid(4, 4, 64)); });
    add(e + "016/Parts01.png", [] {
        return CellPicture(
            256, 256, {{0, 0, 240, 64}, {0, 64, 240, 128}, {1, 129, 63, 191}, {0, 192, 240, 256}});
    });
    add("adv/event/01/01_012_02.bmp", [] {
        return ScenePicture(640, 480, {230, 200, 170, 255}, {120, 60, 90, 255}, 12);
    });
    add(e + "018/parts01.png", [] {
        std::vector<Cell> cells = PanelSheet();
        cells.resize(9);
        return CellPicture(512, 512, cells);
    });
    // 050: the face close-up, its bar cells, its flame cells.
    add(e + "050/face.png", [] {
        return CellPicture(512, 512, {{0, 0, 345, 480}, {345, 0, 511, 240}, {345, 256, 511, 496}});
    });
    add(e + "050/Parts01.png", [] {
        std::vector<Cell> cells = {{256, 0, 416, 120}};
        for (int k = 0; k < 7; ++k) cells.push_back({1, 64 * k, 255, 64 * k + 64});
        return CellPicture(512, 512, cells);
    });
    add(e + "050/Parts02.png", [] {
        return CellPicture(512, 512, {{0, 0, 170, 170}, {0, 170, 170, 340}, {0, 340, 170, 510},
                                      {170, 0, 340, 170}, {170, 170, 340, 340}});
    });
    // 051: the flame scene and its eight animation cells.
    add(e + "051/Parts01.png", [] {
        std::vector<Cell> cells = {{0, 0, 160, 120}, {0, 170, 160, 290}, {0, 340, 160, 460}};
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 2; ++k)
                cells.push_back({256 + 128 * k, 1 + 128 * r, 382 + 128 * k, 127 + 128 * r});
        return CellPicture(512, 512, cells);
    });
    add(e + "051/Parts02.png", [] {
        Canvas c(640, 480);
        Box(c, 0, 360, 640, 480, {40, 20, 20, 255});  // the foreground; the rest clear
        Number(c, 10, 370, 51, 6, kWhite);
        return c;
    });
    // 056: eight numbered frames of a looping animation.
    for (int k = 0; k < 8; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "056/%02d.png", k);
        add(e + name, [k] {
            Canvas c = GlowPicture(256, CellColour(k));
            Number(c, 100, 100, k, 8, kWhite);
            return c;
        });
    }
    // 053: ring, circle, the background animation.
    add(e + "053/wa.png", [] { return RingPicture(128, 8, {255, 240, 200, 255}); });
    add(e + "053/新円.png", [] { return GlowPicture(128, {255, 255, 255, 255}); });
    add(e + "053/Parts01.png", [] {
        std::vector<Cell> cells = PanelSheet();
        return CellPicture(512, 512, cells);
    });
    AddEffectPictures052(e, add);
    AddEffectPictures054(e, add);
    AddEffectPictures055(e, add);
    AddEffectPictures057(e, add);
    AddEffectPictures058(e, add);
    AddEffectPictures064(e, add);
    for (EffectPicture& picture : EffectPictures2()) out.push_back(std::move(picture));
    return out;
}

// Writes a picture below the current folder by its extension; 0 on
// success. The engine's writer takes CP932 names, so the picture is saved
// under a plain name and then renamed to its UTF-8 one.
inline int SaveEffectPicture(const EffectPicture& picture) {
    namespace fs = std::filesystem;
    const fs::path target = fs::u8path(picture.path);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const LayerPicture temp{"effect-picture.tmp" + picture.path.substr(picture.path.size() - 4),
                            picture.draw()};
    if (SaveLayerPicture(temp) != 0) return 1;
    fs::rename(temp.path, target, ec);
    return ec ? 1 : 0;
}

// Writes the pictures whose paths begin with `prefix` (all for "").
inline int SaveEffectPictures(const std::string& prefix = "") {
    for (const EffectPicture& picture : EffectPictures())
        if (picture.path.compare(0, prefix.size(), prefix) == 0 && SaveEffectPicture(picture) != 0)
            return 1;
    return 0;
}

}  // namespace demo

#include "DemoEffectPictures2.h"
