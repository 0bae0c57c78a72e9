#pragma once
// The demo game's menu pictures: the title's buttons and background, and
// the stamp card. Saved like the layer pictures (".bmp" as 24-bit
// bitmaps, the others as PNG).
#include <string>
#include <vector>

#include "DemoLayerPictures.h"

namespace demo {

// A labelled cell: a panel with its text centred.
inline void LabelCell(Canvas& c, int left, int top, int right, int bottom, const char* utf8,
                      bool focused) {
    const Rgba fill = focused ? Rgba{72, 96, 160, 240} : Rgba{22, 30, 58, 200};
    Panel(c, left, top, right, bottom, fill, focused ? kWhite : kPanelEdge);
    const std::string text = QelSDK::ToSjis(utf8);
    const int width = static_cast<int>(text.size()) * 10;
    DrawPanelText(c, left + 15 + ((right - left) - 15 - width) / 2, top + 14, text, 10, 20, fill,
                  kWhite);
}

// "system\tittle\parts01.png", 1024 x 512: every button's normal and
// focused cell of the title's three pages.
inline Canvas DrawTittleParts() {
    Canvas c(1024, 512);
    const struct {
        int l, t, r, b, fl, ft, fr, fb;
        const char* text;
    } cells[] = {
        {0, 300, 250, 350, 250, 300, 500, 350, "はじめから"},
        {0, 350, 250, 400, 250, 350, 500, 400, "つづきから"},
        {0, 400, 250, 450, 250, 400, 500, 450, "設定"},
        {0, 250, 250, 300, 250, 250, 500, 300, "おまけ"},
        {500, 150, 750, 200, 750, 150, 950, 200, "終了"},
        {0, 0, 250, 50, 250, 0, 500, 50, "第一話"},
        {0, 50, 250, 100, 250, 50, 500, 100, "第二話"},
        {0, 100, 250, 150, 250, 100, 500, 150, "第三話"},
        {0, 150, 250, 200, 250, 150, 500, 200, "第四話"},
        {0, 200, 250, 250, 250, 200, 500, 250, "第五話"},
        {500, 200, 650, 250, 750, 200, 900, 250, "戻る"},
        {0, 450, 250, 500, 250, 450, 500, 500, "特典"},
        {500, 0, 750, 50, 750, 0, 950, 50, "回想"},
        {500, 50, 750, 100, 750, 50, 950, 100, "音楽"},
        {500, 100, 750, 150, 750, 100, 950, 150, "スタンプ"},
    };
    for (const auto& e : cells) {
        LabelCell(c, e.l, e.t, e.r, e.b, e.text, false);
        LabelCell(c, e.fl, e.ft, e.fr, e.fb, e.text, true);
    }
    return c;
}

// "system\tittle\bg.bmp": the title's background with the game's name.
inline Canvas DrawTittleBackground() {
    Canvas c = Gradient(640, 480, {30, 40, 90, 255}, {160, 110, 150, 255});
    const std::string name = QelSDK::ToSjis("モルヴァーン");
    const int width = static_cast<int>(name.size()) * 24;
    DrawPanelText(c, (640 - width) / 2, 80, name, 24, 48, Rgba{60, 60, 110, 255}, kWhite);
    return c;
}

// "system\Stamp\bg.bmp": the card.
inline Canvas DrawStampBackground() {
    Canvas c = Gradient(640, 480, {240, 230, 200, 255}, {210, 190, 150, 255});
    constexpr int kX[3] = {150, 260, 372}, kY[3] = {50, 160, 275};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const int x = kX[col], y = kY[row];
            Panel(c, x, y, x + 120, y + 120, Rgba{250, 244, 226, 255}, Rgba{150, 120, 90, 255});
        }
    return c;
}

// "system\Stamp\parts01.png", 512 x 360: the nine stamps in rows of three
// and the back button (normal (360, 40)-(500, 80), focused above it).
inline Canvas DrawStampParts() {
    Canvas c(512, 360);
    for (int i = 0; i < 9; ++i) {
        const int x = 120 * (i % 3), y = 120 * (i / 3);
        const Rgba ink{static_cast<std::uint8_t>(180 + i * 8), 40, static_cast<std::uint8_t>(40 + i * 20), 255};
        c.Shape(x + 10, y + 10, 100, [](float px, float py) {
            const float dx = px - 50, dy = py - 50;
            return dx * dx + dy * dy < 46 * 46 && dx * dx + dy * dy > 36 * 36;
        }, ink, ink);
        const std::string digit(1, static_cast<char>('1' + i));
        DrawPanelText(c, x + 48, y + 44, digit, 16, 32, Rgba{0, 0, 0, 0}, ink);
    }
    LabelCell(c, 360, 40, 500, 80, "戻る", false);
    LabelCell(c, 360, 0, 500, 40, "戻る", true);
    return c;
}

inline std::vector<LayerPicture> MenuPictures() {
    std::vector<LayerPicture> out;
    out.push_back({"system/tittle/parts01.png", DrawTittleParts()});
    out.push_back({"system/tittle/bg.bmp", DrawTittleBackground()});
    out.push_back({"system/Stamp/bg.bmp", DrawStampBackground()});
    out.push_back({"system/Stamp/parts01.png", DrawStampParts()});
    return out;
}

}  // namespace demo
