/*
 * Builds the list of picture files for these effects and, apart from it, writes two indexed mask
 * bitmaps. EffectPictures2 pairs each relative path with a function that draws a Canvas, so
 * listing costs no drawing and the caller decides when a picture is made. Most entries give only a
 * size and a list of cell rectangles; the blade, glow and alpha helpers serve the pictures whose
 * transparency matters. SaveBallMasks does not go through that list: it fills palette indices
 * directly in a locked bitmap and saves it at once.
 */
#pragma once
// The demo game's pictures of layer effects 019 to 049, drawn like the
// others (numbered cells in colours of their own), and the two 8-bit ball
// masks of effect 038. Included at the end of DemoEffectPictures.h.

#include <cstdint>
#include <string>
#include <vector>

#include "QelSDK/Graphic/ImageFile/QelImageFileBitmap.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"

namespace demo {

// Cells on a grid with gaps: `columns` x `rows` cells of w x h, `dx` and
// `dy` apart (the 170 x 130 background grids).
inline std::vector<Cell> SpacedGrid(int columns, int rows, int w, int h, int dx, int dy) {
    // Cells run row by row, left to right, and this order gives them their numbers. The step is
    // from one left edge to the next, not the gap: 3 columns of 160 at step 170 end at 2 * 170 +
    // 160 = 500, which fits a 512 sheet.
    std::vector<Cell> cells;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k) cells.push_back({k * dx, r * dy, k * dx + w, r * dy + h});
    return cells;
}

// A picture whose alpha falls from opaque at the left to clear at the
// right: the wipe of 021 follows it.
inline Canvas AlphaGradient(int width, int height) {
    // Dividing by width - 1 makes the last column exactly clear: at width 640, x 0 gives 255, x
    // 320 gives 128 and x 639 gives 0. The width must be at least 2, or the division is by zero.
    Canvas c(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            c.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(255 - x * 255 / (width - 1))});
    return c;
}

// A light blade in a w x h area from (x0, y0), bright in its middle row.
inline void Blade(Canvas& c, int x0, int y0, int width, int height, Rgba colour) {
    for (int y = 0; y < height; ++y) {
        // The half pixel measures from the row's centre, so the blade is symmetric. With height
        // 32, row 0 gives t = 0.03 (alpha 7) and rows 15 and 16 give 0.97 (alpha 247).
        const float t = 1.0f - std::fabs(y + 0.5f - height / 2.0f) / (height / 2.0f);
        for (int x = 0; x < width; ++x) {
            Rgba p = colour;
            // The second factor fades the blade in from its left end over the first 30% of the
            // width: for 256 pixels it is 0 at x 0 and reaches 1 from x 77 on.
            p.a = static_cast<std::uint8_t>(255 * t * std::min(1.0f, x / (width * 0.3f)));
            c.Set(x0 + x, y0 + y, p);
        }
    }
}

inline Canvas BladePicture(int width, int height, Rgba colour) {
    Canvas c(width, height);
    Blade(c, 0, 0, width, height, colour);
    return c;
}

// A soft round glow of `size` from (x0, y0).
inline void GlowAt(Canvas& c, int x0, int y0, int size, Rgba colour) {
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the centre of the square to the centre of this pixel.
            const float d = std::sqrt((x + 0.5f - r) * (x + 0.5f - r) + (y + 0.5f - r) * (y + 0.5f - r));
            // The corners lie further out than r, where 1 - d / r is negative. Without the clamp
            // the squaring below would turn that positive again and light up the corners.
            const float t = std::clamp(1.0f - d / r, 0.0f, 1.0f);
            Rgba p = colour;
            // Squaring gives a soft edge: halfway out t is 0.5 and the alpha 63, where a linear
            // fall would leave 127.
            p.a = static_cast<std::uint8_t>(255 * t * t);
            c.Set(x0 + x, y0 + y, p);
        }
}

// The returned functions run after this one has ended, so those that need a local value capture it
// by copy. Only the helper lambdas, which are called here and nowhere else, capture by reference.
inline std::vector<EffectPicture> EffectPictures2() {
    const std::string e = "adv/effect/";
    std::vector<EffectPicture> out;
    auto add = [&](std::string path, std::function<Canvas()> draw) {
        out.push_back({std::move(path), std::move(draw)});
    };
    // The list is copied into the stored function, which lets one local layout such as bgGrid
    // serve several files.
    auto cells = [&](const std::string& path, int w, int h, std::vector<Cell> list) {
        add(path, [w, h, list] { return CellPicture(w, h, list); });
    };
    // The number picks both colours, number and number + 5, as well as being passed on to the
    // picture.
    auto scene = [&](const std::string& path, int w, int h, int number) {
        add(path, [w, h, number] {
            return ScenePicture(w, h, CellColour(number), CellColour(number + 5), number);
        });
    };
    const std::vector<Cell> bgGrid = SpacedGrid(3, 4, 160, 120, 170, 130);
    cells(e + "019/parts01.png", 512, 512, PanelSheet());
    cells(e + "020/parts01.png", 512, 512,
          {{0, 0, 160, 120}, {170, 0, 330, 120}, {340, 0, 500, 120}, {0, 170, 160, 290},
           {170, 170, 330, 290}, {170, 340, 330, 510}});
    scene(e + "021/hoge.bmp", 640, 480, 21);
    // The same 640 x 480 as hoge.bmp above, so each mask pixel has its scene pixel.
    add(e + "021/mask.png", [] { return AlphaGradient(640, 480); });
    add(e + "022/剣先.png", [] { return BladePicture(256, 32, {180, 220, 255, 255}); });
    add(e + "022/剣先2.png", [] { return BladePicture(256, 32, {255, 200, 120, 255}); });
    cells(e + "024/顔.png", 128, 256, {{0, 0, 128, 256}});
    cells(e + "024/ヒラヒラ.png", 800, 800, {{0, 0, 800, 800}});
    add(e + "024/ヒラヒラマスク.png", [] { return GlowPicture(800, {255, 255, 255, 255}); });
    add(e + "024/ワッカ.png", [] { return RingPicture(240, 12, {255, 240, 200, 255}); });
    cells(e + "024/マント.png", 512, 512,
          {{40, 0, 100, 160}, {0, 200, 138, 360}, {138, 0, 422, 135}, {138, 160, 422, 230},
           {138, 280, 422, 310}});
    add(e + "024/テ.png", [] { return StripPicture(256, 1, 32); });
    add(e + "024/テ２.png", [] { return BladePicture(256, 32, {255, 120, 200, 255}); });
    // Cell 1 overlaps cells 3 and 4: x 280 to 390, y 0 to 192 belongs to both 1 and 4, so the
    // order of this list matters.
    cells(e + "025/parts01.png", 512, 512,
          {{0, 330, 304, 510}, {0, 0, 390, 278}, {310, 330, 398, 394}, {340, 200, 491, 318},
           {280, 0, 510, 192}});
    // Five cells of 227 x 170, with gaps of 3 pixels across and 1 down.
    const std::vector<Cell> five = {{0, 0, 227, 170}, {230, 0, 457, 170}, {0, 171, 227, 341},
                                    {230, 171, 457, 341}, {0, 342, 227, 512}};
    for (const char* n : {"00", "10", "20"}) cells(e + "026/parts" + n + ".png", 512, 512, five);
    cells(e + "027/parts01.png", 512, 512,
          {{0, 0, 256, 192}, {0, 192, 256, 384}, {256, 192, 512, 384}, {192, 384, 512, 512}});
    scene(e + "027/parts02.png", 640, 480, 27);
    cells(e + "028/parts01.png", 512, 512, PanelSheet());
    scene(e + "028/parts02.png", 640, 480, 28);
    for (const char* n : {"01", "02"})
        cells(e + "029/parts" + n + ".png", 256, 160,
              {{0, 0, 127, 64}, {128, 0, 255, 63}, {1, 64, 127, 128}, {128, 64, 256, 160}});
    // Here the step equals the cell size, so the six cells touch and end at y 510.
    for (const char* n : {"01", "02"})
        cells(e + "030/parts" + n + ".png", 512, 512, SpacedGrid(2, 3, 256, 170, 256, 170));
    // Eight cells of 256 x 159, then four of twice that size in both directions.
    cells(e + "031/parts01.png", 1024, 1024,
          {{0, 0, 256, 159}, {256, 0, 512, 159}, {512, 0, 768, 159}, {768, 0, 1024, 159},
           {0, 159, 256, 318}, {256, 159, 512, 318}, {512, 159, 768, 318}, {768, 159, 1024, 318},
           {0, 318, 512, 636}, {512, 318, 1024, 636}, {0, 636, 512, 954}, {512, 636, 1024, 954}});
    cells(e + "031/parts02.png", 512, 512,
          {{0, 0, 256, 159}, {256, 0, 512, 159}, {0, 159, 256, 318}, {256, 159, 512, 318},
           {0, 318, 256, 477}, {256, 318, 512, 477}});
    cells(e + "031/parts03.png", 512, 512, {{0, 0, 512, 318}});
    cells(e + "032/parts01.png", 256, 256, {{0, 0, 256, 192}, {0, 193, 256, 224}, {0, 224, 96, 255}});
    cells(e + "033/Parts01.png", 256, 256,
          {{50, 100, 150, 260}, {50, 50, 100, 100}, {50, 0, 100, 50}, {0, 0, 50, 256}});
    add(e + "034/Parts01.png", [] { return BladePicture(256, 16, {200, 230, 255, 255}); });
    const std::vector<Cell> four = {{0, 0, 256, 192}, {256, 0, 512, 192}, {0, 256, 256, 448},
                                    {256, 256, 512, 448}};
    for (const char* n : {"01", "02", "11", "12"}) cells(e + "035/parts" + n + ".png", 512, 512, four);
    for (const char* n : {"01", "11"})
        cells(e + "037/parts" + n + ".png", 512, 512,
              {{0, 0, 174, 240}, {175, 0, 495, 240}, {0, 250, 320, 490}});
    add(e + "038/parts01.png", [] {
        Canvas c = CellPicture(256, 256, {{0, 0, 170, 256}});
        // The glow covers x 200 to 216, clear of the cell, which ends at 170.
        GlowAt(c, 200, 0, 16, {255, 230, 160, 255});
        return c;
    });
    cells(e + "038/Ryu.png", 320, 480, {{0, 0, 320, 480}});
    add(e + "038/ryu_line.png", [] { return GlowPicture(128, {255, 200, 120, 255}); });
    cells(e + "038/ryu_type2.png", 320, 480, {{0, 0, 320, 480}});
    cells(e + "039/parts01.png", 1024, 512,
          {{0, 0, 320, 240}, {400, 0, 850, 100}, {50, 400, 700, 500}, {50, 325, 450, 350},
           {50, 350, 700, 400}, {50, 250, 450, 300}});
    cells(e + "040/parts01.png", 512, 512,
          {{160, 0, 320, 120}, {0, 225, 448, 511}, {0, 0, 144, 224}, {368, 1, 512, 224},
           {449, 224, 480, 512}, {160, 128, 256, 192}, {256, 128, 352, 192}});
    for (int i = 0; i < 4; ++i)
        add(e + "040/hibana0" + std::to_string(i) + ".png",
            [i] { return GlowPicture(400, CellColour(i + 2)); });
    // The sheet is 516 high because its last cell reaches down to y 514.
    cells(e + "041/parts01.png", 512, 516,
          {{0, 0, 264, 255}, {264, 0, 512, 255}, {0, 256, 160, 384}, {192, 256, 448, 512},
           {0, 384, 128, 514}});
    for (int i = 0; i < 5; ++i)
        add(e + "bakuhu/0" + std::to_string(i) + ".png", [i] {
            Canvas c = GlowPicture(256, CellColour(i));
            // Drawn after the glow so that the number stays visible on it.
            Number(c, 110, 100, i, 8, {255, 255, 255, 255});
            return c;
        });
    cells(e + "042/parts01.png", 512, 512, Grid(4, 4, 128));
    cells(e + "042/parts02.png", 512, 512,
          {{0, 0, 320, 240}, {321, 0, 416, 96}, {320, 96, 480, 216}, {0, 256, 320, 496}});
    cells(e + "043/bg00_11.png", 512, 512, bgGrid);
    cells(e + "043/bg12_22.png", 512, 512, bgGrid);
    // Strips 00 to 16 take 17 * 30 = 510 of the 512 pixels; the next sheet holds the remaining
    // six.
    cells(e + "043/strip00_16.png", 512, 360, SpacedGrid(17, 1, 30, 360, 30, 360));
    cells(e + "043/strip17_22.png", 256, 360, SpacedGrid(6, 1, 30, 360, 30, 360));
    for (const char* n : {"01", "02", "11", "12"}) cells(e + "044/bg" + n + ".png", 512, 512, bgGrid);
    cells(e + "045/Parts01.png", 512, 512,
          {{0, 0, 256, 96}, {0, 96, 256, 192}, {0, 192, 256, 288}, {0, 288, 256, 384},
           {0, 384, 256, 480}, {256, 0, 512, 96}});
    add(e + "046/Parts01.png", [] {
        Canvas c = CellPicture(256, 256,
                               {{1, 192, 128, 224}, {1, 224, 128, 256}, {129, 0, 255, 32},
                                {129, 32, 255, 64}, {129, 64, 255, 96}, {129, 96, 255, 128},
                                {129, 128, 255, 160}, {129, 160, 255, 192}, {129, 192, 255, 224},
                                {129, 224, 255, 256}});
        // The blade fills the top left 128 x 64, which the cells leave free: they start at x 129
        // or at y 192.
        Blade(c, 0, 0, 128, 64, {220, 240, 255, 255});
        return c;
    });
    // Eleven cells of growing area, from 14 x 44 up to 562 x 481.
    cells(e + "047/Parts01.png", 1024, 1024,
          {{1, 1, 15, 45}, {15, 1, 47, 103}, {47, 1, 103, 125}, {103, 1, 168, 147},
           {1, 150, 82, 396}, {82, 150, 165, 425}, {1, 450, 90, 774}, {100, 450, 197, 836},
           {200, 500, 315, 980}, {400, 1, 612, 481}, {351, 500, 913, 981}});
    cells(e + "048/bg01.png", 256, 192, {{0, 0, 256, 192}});
    cells(e + "048/bg02.png", 512, 298, {{0, 0, 512, 298}});
    cells(e + "049/bg01.png", 512, 512, bgGrid);
    cells(e + "049/bg02.png", 512, 512, bgGrid);
    const std::vector<Cell> figures = {{0, 0, 256, 200}, {256, 0, 512, 200}, {0, 256, 256, 456},
                                       {256, 256, 512, 456}};
    cells(e + "049/Parts01.png", 512, 512, figures);
    cells(e + "049/Parts02.png", 512, 512, figures);
    add(e + "049/Parts03.png", [] { return GlowPicture(160, {255, 255, 240, 255}); });
    return out;
}

// Effect 038's ball masks: 8-bit 160 x 240 bitmaps whose index 1 marks
// the first stream's sources (along the dragon) and 2 the second's (at
// the bottom). Written below the current folder; 0 on success. The demo
// keeps the two files this writes in demo/adv/effect/038/ (staged as they
// are, like the sprite files), so every copy of the demo sources has them.
inline int SaveBallMask(const std::string& path, int variant) {
    QelSDK::CImageFileBitmap mask;
    if (mask.Create(160, 240, QelSDK::PF_P8) != 0) return 1;
    std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
    if (mask.Lock(info) != 0 || !info) return 1;
    for (int y = 0; y < 240; ++y) {
        std::uint8_t* line = info->GetLine(static_cast<std::uint32_t>(y));
        for (int x = 0; x < 160; ++x) {
            // Diagonal lines of single pixels, one in seven: 2400 in this 120 x 140 area.
            const bool body = y >= 60 && y < 200 && x >= 20 && x < 140 && (x + y) % 7 == 0;
            // Variant 0 marks every fifth column, the other every third, on the six rows 212 to
            // 232 that divide by 4: 192 or 324 pixels. The rows never meet those of the body, so
            // no pixel qualifies for both.
            const bool ground = y >= 210 && y < 236 && x % (variant ? 3 : 5) == 0 && y % 4 == 0;
            line[x] = body ? 1 : ground ? 2 : 0;
        }
    }
    // The line pointers belong to the lock, so all writing is done before this, and saving comes
    // after.
    mask.Unlock();
    // With an error code a failed folder creation does not throw. The code is not read; the result
    // of Save decides what the caller sees.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return mask.Save(path);
}

// The single | runs both saves even if one fails, where || would skip the second after a failure.
// The result is 0 only if both return 0.
inline int SaveBallMasks() {
    return SaveBallMask("adv/effect/038/ball_mat.bmp", 0) |
           SaveBallMask("adv/effect/038/ball_mat2.bmp", 1);
}

}  // namespace demo
