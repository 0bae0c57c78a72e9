#pragma once
// The demo game's pictures, drawn in code into A8R8G8B8 surfaces. The demo
// data tool saves them with the engine's PNG writer; the tests and the
// fuzz seeds draw the same ones.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/ImageFile/QelImageFilePNG.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/Windows/QelFontSetWindows.h"

namespace demo {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// A picture being drawn: straight B, G, R, A pixels, rows top-down.
class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Set(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = c.a;
    }
    // Fills the pixels of a cell whose centres `inside` accepts, and gives
    // the pixels around them (8 neighbours) the outline colour.
    void Shape(int left, int top, int size, const std::function<bool(float, float)>& inside,
               Rgba fill, Rgba outline) {
        std::vector<char> mask(static_cast<std::size_t>(size) * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) mask[y * size + x] = inside(x + 0.5f, y + 0.5f);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (mask[y * size + x]) {
                    Set(left + x, top + y, fill);
                    continue;
                }
                bool edge = false;
                for (int dy = -1; dy <= 1 && !edge; ++dy)
                    for (int dx = -1; dx <= 1 && !edge; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        edge = nx >= 0 && ny >= 0 && nx < size && ny < size && mask[ny * size + nx];
                    }
                if (edge) Set(left + x, top + y, outline);
            }
    }
    // The picture as a PNG image of the engine.
    std::shared_ptr<QelSDK::CImageFilePNG> ToImage() const {
        auto png = std::make_shared<QelSDK::CImageFilePNG>();
        if (png->Create(width_, height_, QelSDK::PF_A8R8G8B8) != 0) return nullptr;
        std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
        if (png->Lock(info) != 0 || !info) return nullptr;
        for (int y = 0; y < height_; ++y)
            std::memcpy(info->GetLine(static_cast<std::uint32_t>(y)),
                        &pixels_[static_cast<std::size_t>(y) * width_ * 4],
                        static_cast<std::size_t>(width_) * 4);
        png->Unlock();
        return png;
    }

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

// Whether (x, y) lies inside a polygon (even-odd rule).
inline bool InPolygon(const std::vector<std::pair<float, float>>& p, float x, float y) {
    bool in = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].second > y) != (p[j].second > y) &&
            x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) +
                    p[i].first)
            in = !in;
    }
    return in;
}

inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kOutline{24, 24, 32, 255};
inline constexpr Rgba kDim{120, 120, 136, 255};

// "system\mouse.png": 32 x 32 cells. Row 0: the arrow (tip at 1, 1), the
// hand (finger tip at 10, 1). Row 1: four frames of the wait cursor, a ring
// of eight dots centred at 16, 16 whose bright pair turns.
inline Canvas DrawMousePicture() {
    Canvas c(128, 64);
    const std::vector<std::pair<float, float>> arrow = {
        {1, 1}, {1, 19}, {5.5f, 14.5f}, {9, 22}, {12, 20.5f}, {8.5f, 13.5f}, {14, 13.5f}};
    c.Shape(
        0, 0, 32, [&](float x, float y) { return InPolygon(arrow, x, y); }, kWhite, kOutline);
    auto hand = [](float x, float y) {
        const bool finger = x >= 8 && x < 13 && y >= 1 && y < 14;
        const bool palm = x >= 4 && x < 22 && y >= 11 && y < 24;
        const bool knuckles = x >= 13 && x < 22 && y >= 8 && y < 13;
        const bool thumb = x >= 1 && x < 6 && y >= 13 && y < 19;
        const bool rounded = !(x < 5 && y >= 22) && !(x >= 21 && y >= 23);
        return (finger || palm || knuckles || thumb) && rounded;
    };
    c.Shape(32, 0, 32, hand, kWhite, kOutline);
    for (int frame = 0; frame < 4; ++frame) {
        for (int dot = 0; dot < 8; ++dot) {
            const float angle = dot * 3.14159265f / 4;
            const float cx = 16 + 9 * std::sin(angle), cy = 16 - 9 * std::cos(angle);
            const bool bright = dot / 2 == frame;
            c.Shape(
                frame * 32, 32, 32,
                [&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 6.5f; },
                bright ? kWhite : kDim, kOutline);
        }
    }
    return c;
}

// "system\GameEnd\parts01.png": the four 224 x 32 strips of the notices
// (quick save, quick load, automatic advance on and off) at (0, 192) to
// (224, 320), each a dark panel with a light border and its text in the
// system gothic face (IPAGothic). The rest stays transparent for the
// game-end confirmation's cells.
inline constexpr Rgba kPanel{22, 30, 58, 224};
inline constexpr Rgba kPanelEdge{150, 172, 224, 255};

// `over` laid on `under` with the coverage a (0 to 255).
inline Rgba Blend(Rgba under, Rgba over, int a) {
    auto mix = [a](int u, int o) {
        return static_cast<std::uint8_t>((u * (255 - a) + o * a) / 255);
    };
    return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b),
            static_cast<std::uint8_t>(std::max<int>(under.a, a))};
}

// Draws CP932 text with its cell's top-left at (x, y) over a panel colour.
inline void DrawPanelText(Canvas& c, int x, int y, const std::string& sjis, int width, int height,
                          Rgba panel, Rgba colour) {
    QelSDK::CFontSetWindows fonts;
    std::shared_ptr<QelSDK::IFont> font =
        fonts.CreateFont(QelSDK::ToSjis("ＭＳ ゴシック"), width, height);
    if (!font) return;
    for (std::size_t i = 0; i < sjis.size();) {
        std::uint16_t code = static_cast<unsigned char>(sjis[i]);
        std::size_t bytes = 1;
        if (QelSDK::IsSjisLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size()) {
            code = static_cast<std::uint16_t>(code << 8 | static_cast<unsigned char>(sjis[i + 1]));
            bytes = 2;
        }
        std::shared_ptr<QelSDK::ISurfaceBuffer> cell;
        if (font->Rasterize(cell, code) == 0 && cell) {
            std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
            if (cell->Lock(info) == 0 && info) {
                for (int cy = 0; cy < cell->GetHeight(); ++cy) {
                    const std::uint8_t* row = info->GetLine(static_cast<std::uint32_t>(cy));
                    for (int cx = 0; cx < cell->GetWidth(); ++cx) {
                        int a = row[cx * 4 + 3];
                        if (a) c.Set(x + cx, y + cy, Blend(panel, colour, a));
                    }
                }
                cell->Unlock();
            }
        }
        x += width * static_cast<int>(bytes);
        i += bytes;
    }
}

// "system\GameEnd\parts01.png", 512 x 320: the yes/no panel (0, 0)-(240,
// 144), yes and no normal at y 0 to 30 and focused at 48 to 80 (x 240 to
// 324 and 336 to 424), the three questions (250, 100)-(450, 200), and the
// four banner strips at y 192 to 320.
inline Canvas DrawGameEndParts() {
    Canvas c(512, 320);
    constexpr Rgba kFocus{72, 96, 160, 255};
    for (int y = 0; y < 144; ++y)
        for (int x = 0; x < 240; ++x) {
            const bool edge = y < 2 || y > 141 || x < 2 || x > 237;
            c.Set(x, y, edge ? kPanelEdge : kPanel);
        }
    const struct {
        int left, right;
        const char* text;
    } answers[] = {{240, 324, "はい"}, {336, 424, "いいえ"}};
    for (const auto& a : answers)
        for (int look = 0; look < 2; ++look) {
            const int top = look ? 48 : 0, bottom = look ? 80 : 30;
            const Rgba fill = look ? kFocus : kPanel;
            for (int y = top; y < bottom; ++y)
                for (int x = a.left; x < a.right; ++x) c.Set(x, y, fill);
            const std::string text = QelSDK::ToSjis(a.text);
            const int width = static_cast<int>(text.size()) * 8;
            DrawPanelText(c, a.left + (a.right - a.left - width) / 2, top + 6, text, 8, 16, fill,
                          kWhite);
        }
    const struct {
        int top;
        const char* text;
    } questions[] = {{100, "ゲームを終了しますか？"},
                     {125, "タイトルに戻りますか？"},
                     {150, "回想を終えて戻りますか？"}};
    for (const auto& q : questions) {
        for (int y = q.top; y < q.top + 25; ++y)
            for (int x = 250; x < 450; ++x) c.Set(x, y, kPanel);
        const std::string text = QelSDK::ToSjis(q.text);
        const int width = static_cast<int>(text.size()) * 8;
        DrawPanelText(c, 250 + (200 - width) / 2, q.top + 4, text, 8, 16, kPanel, kWhite);
    }
    for (int y = 175; y < 192; ++y)
        for (int x = 250; x < 450; ++x) c.Set(x, y, kPanel);
    const char* texts[] = {"クイックセーブ完了", "クイックロード完了", "オートモード：オン",
                           "オートモード：オフ"};
    constexpr int kCharWidth = 10, kCharHeight = 20;
    for (int strip = 0; strip < 4; ++strip) {
        const int top = 192 + strip * 32;
        for (int y = top + 1; y < top + 31; ++y)
            for (int x = 0; x < 224; ++x) {
                const bool edge = y == top + 1 || y == top + 30 || x == 0 || x == 223;
                c.Set(x, y, edge ? kPanelEdge : kPanel);
            }
        const std::string text = QelSDK::ToSjis(texts[strip]);
        const int width = static_cast<int>(text.size()) * kCharWidth;
        DrawPanelText(c, (224 - width) / 2, top + (32 - kCharHeight) / 2, text, kCharWidth,
                      kCharHeight, kPanel, kWhite);
    }
    return c;
}

// A filled rectangle with a one-pixel border (right and bottom exclusive).
inline void Panel(Canvas& c, int left, int top, int right, int bottom, Rgba fill, Rgba border) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const bool edge = x == left || y == top || x == right - 1 || y == bottom - 1;
            c.Set(x, y, edge ? border : fill);
        }
}

// A small mark inside a window button, so that the nine system-menu rows
// tell apart: `n` bars from the left.
inline void Bars(Canvas& c, int left, int top, int n, Rgba colour) {
    for (int i = 0; i < n; ++i)
        for (int y = top + 12; y < top + 28; ++y)
            for (int x = left + 20 + i * 8; x < left + 25 + i * 8; ++x) c.Set(x, y, colour);
}

inline constexpr Rgba kWindowFill{16, 24, 48, 200};
inline constexpr Rgba kWindowBorder{200, 210, 240, 255};
inline constexpr Rgba kButtonFill{32, 40, 72, 230};
inline constexpr Rgba kButtonFocus{72, 96, 160, 240};

// "system\adv\parts01.png", 512 x 512: the message window's frame cell
// (5, 383)-(316, 427); the nine system-menu buttons, normal at x 0 to 200
// and focused at 200 to 400 in rows of 40 from y 0, the replay mode's back
// cells at y 450 to 490; the backlog's bar cells (x 416 to 448 and 448 to
// 480, full height) and its buttons and knob (x 480 to 512, y 0 to 256).
inline Canvas DrawWindowParts() {
    Canvas c(512, 512);
    Panel(c, 5, 383, 316, 427, kWindowFill, kWindowBorder);
    for (int row = 0; row < 9; ++row) {
        const int top = row * 40;
        Panel(c, 0, top, 200, top + 40, kButtonFill, kWindowBorder);
        Panel(c, 200, top, 400, top + 40, kButtonFocus, kWhite);
        Bars(c, 0, top, row + 1, kDim);
        Bars(c, 200, top, row + 1, kWhite);
    }
    Panel(c, 0, 450, 200, 490, kButtonFill, kWindowBorder);
    Panel(c, 200, 450, 400, 490, kButtonFocus, kWhite);
    Bars(c, 0, 450, 1, kDim);
    Bars(c, 200, 450, 1, kWhite);
    // The bar under the parts, then the one drawn over them.
    Panel(c, 448, 0, 480, 512, Rgba{8, 12, 24, 160}, Rgba{8, 12, 24, 160});
    for (int y = 0; y < 512; ++y) {
        c.Set(416, y, kWindowBorder);
        c.Set(447, y, kWindowBorder);
    }
    // Close, one back, one on: normal then focused; the knob focused, normal.
    const int cells[][2] = {{0, 32}, {32, 64}, {64, 96}, {96, 128}, {128, 160}, {160, 192}};
    for (int i = 0; i < 6; ++i)
        Panel(c, 480, cells[i][0], 512, cells[i][1], i % 2 ? kButtonFocus : kButtonFill,
              i % 2 ? kWhite : kWindowBorder);
    Panel(c, 484, 196, 508, 220, kButtonFocus, kWhite);
    Panel(c, 484, 228, 508, 252, kButtonFill, kWindowBorder);
    return c;
}

// "system\adv\parts02.png", 512 x 96: the style bar over the message
// window, a band fading out towards its ends.
inline Canvas DrawStyleBar() {
    Canvas c(512, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 512; ++x) {
            const int fromEdge = std::min(x, 511 - x);
            const auto a =
                static_cast<std::uint8_t>(std::min(fromEdge, 96) * (y < 4 ? 200 : 60) / 96);
            c.Set(x, y, Rgba{120, 150, 220, a});
        }
    return c;
}

// "system\menuwin001.png", 320 x 40: one choice's button.
inline Canvas DrawChoiceButton() {
    Canvas c(320, 40);
    Panel(c, 0, 0, 320, 40, kButtonFill, kWindowBorder);
    return c;
}

struct Picture {
    const char* path;  // below the staging folder, '/' between the parts
    Canvas (*draw)();
};

// Every picture of the demo game.
inline const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = {
        {"system/mouse.png", DrawMousePicture},
        {"system/adv/parts01.png", DrawWindowParts},
        {"system/adv/parts02.png", DrawStyleBar},
        {"system/menuwin001.png", DrawChoiceButton},
        {"system/GameEnd/parts01.png", DrawGameEndParts},
    };
    return pictures;
}

}  // namespace demo
