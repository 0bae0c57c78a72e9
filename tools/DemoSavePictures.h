#pragma once
// The demo game's save, load and save-prompt pictures: the parts pictures
// whose cells the screens draw (buttons, page checks, frames, marks, the
// yes/no dialog), their backgrounds, the scenario thumbnails and the
// prompt's background. Text in IPAGothic through the engine's font set.
#include <string>
#include <vector>

#include "DemoMenuPictures.h"

namespace demo {

// A cell with its text centred, in characters of 8 x 16.
inline void SmallLabel(Canvas& c, int left, int top, int right, int bottom, const char* utf8,
                       bool focused) {
    const Rgba fill = focused ? Rgba{72, 96, 160, 240} : Rgba{22, 30, 58, 220};
    Panel(c, left, top, right, bottom, fill, focused ? kWhite : kPanelEdge);
    const std::string text = QelSDK::ToSjis(utf8);
    const int width = static_cast<int>(text.size()) * 8;
    DrawPanelText(c, left + ((right - left) - width) / 2, top + ((bottom - top) - 16) / 2, text,
                  8, 16, fill, kWhite);
}

// A frame of the width w and the colour.
inline void SlotFrame(Canvas& c, int left, int top, int right, int bottom, int w, Rgba colour) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (x < left + w || x >= right - w || y < top + w || y >= bottom - w)
                c.Set(x, y, colour);
}

// "system\save\parts01.png" or "system\Load\parts01.png", 512 x 512: page
// checks in columns of 40 (normal, checked, focused rows), the four
// buttons, the dialog's buttons, panel and questions, the empty frame,
// the selection frame and the protect mark.
inline Canvas DrawSlotParts(const char* action) {
    Canvas c(512, 512);
    for (int p = 0; p < 10; ++p) {
        const std::string digit = p < 9 ? std::string(1, static_cast<char>('1' + p)) : "10";
        const struct {
            int top;
            Rgba fill, ring;
        } rows[3] = {{0, {22, 30, 58, 230}, kPanelEdge},
                     {40, {200, 160, 60, 255}, kWhite},
                     {80, {72, 96, 160, 255}, kWhite}};
        for (const auto& r : rows) {
            const int x = 40 * p;
            c.Shape(x + 4, r.top + 4, 32, [](float px, float py) {
                const float dx = px - 16, dy = py - 16;
                return dx * dx + dy * dy < 15 * 15;
            }, r.fill, r.ring);
            DrawPanelText(c, x + 20 - 4 * static_cast<int>(digit.size()), r.top + 12, digit, 8, 16,
                          r.fill, kWhite);
        }
    }
    const char* labels[4] = {action, "削除", "保護", "コメント"};
    const int cells[4][2] = {{0, 120}, {140, 120}, {0, 200}, {140, 200}};
    for (int i = 0; i < 4; ++i) {
        const int x = cells[i][0], y = cells[i][1];
        SmallLabel(c, x + 7, y + 40 + 6, x + 134, y + 40 + 35, labels[i], false);
        SmallLabel(c, x + 7, y + 6, x + 134, y + 35, labels[i], true);
    }
    SmallLabel(c, 290, 130, 354, 153, "はい", false);
    SmallLabel(c, 290, 170, 354, 193, "はい", true);
    SmallLabel(c, 290, 210, 354, 233, "いいえ", false);
    SmallLabel(c, 290, 250, 354, 273, "いいえ", true);
    Panel(c, 0, 280, 240, 420, kPanel, kPanelEdge);
    const std::string erase = QelSDK::ToSjis("削除しますか？");
    const std::string over = QelSDK::ToSjis("上書きしますか？");
    DrawPanelText(c, 240 + (160 - 8 * static_cast<int>(erase.size())) / 2, 292, erase, 8, 16,
                  Rgba{0, 0, 0, 0}, kWhite);
    DrawPanelText(c, 240 + (160 - 8 * static_cast<int>(over.size())) / 2, 332, over, 8, 16,
                  Rgba{0, 0, 0, 0}, kWhite);
    Panel(c, 416, 88, 501, 151, Rgba{16, 20, 36, 200}, kPanelEdge);
    SlotFrame(c, 408, 160, 509, 239, 4, Rgba{240, 200, 80, 255});
    // The protect mark: a corner band with a padlock-like disc.
    SlotFrame(c, 413, 5, 504, 74, 3, Rgba{220, 60, 60, 255});
    c.Shape(480, 8, 20, [](float px, float py) {
        const float dx = px - 10, dy = py - 10;
        return dx * dx + dy * dy < 81;
    }, Rgba{220, 60, 60, 255}, kWhite);
    return c;
}

// "system\save\parts02.png" or "system\Load\parts02.png", 512 x 480: the
// background, shown 1.25 times as wide.
inline Canvas DrawSlotBackground(const char* title, Rgba top, Rgba bottom) {
    Canvas c = Gradient(512, 480, top, bottom);
    const std::string name = QelSDK::ToSjis(title);
    DrawPanelText(c, 16, 12, name, 10, 20, top, kWhite);
    // The band under the comment and the chapter title.
    Panel(c, 96, 350, 480, 396, Rgba{10, 14, 30, 200}, kPanelEdge);
    return c;
}

// "system\ScenarioThumb.png", 256 x 256: cells 0 to 5 of 85 x 64.
inline Canvas DrawScenarioThumbs() {
    Canvas c(256, 256);
    const Rgba tints[6] = {{90, 90, 110, 255},  {60, 110, 170, 255}, {170, 120, 60, 255},
                           {60, 150, 90, 255},  {150, 70, 120, 255}, {120, 120, 180, 255}};
    for (int n = 0; n < 6; ++n) {
        const int x = n < 3 ? 0 : 90, y = 70 * (n % 3);
        Panel(c, x, y, x + 85, y + 64, tints[n], kWhite);
        const std::string digit(1, static_cast<char>('0' + n));
        DrawPanelText(c, x + 34, y + 16, digit, 16, 32, tints[n], kWhite);
    }
    return c;
}

// "system\SaveCheck\parts01.png", 512 x 128: the panel (0, 0)-(230, 130),
// yes and no at (256, 0) and (336, 0), focused below, the question at
// (256, 64)-(416, 128).
inline Canvas DrawSaveCheckParts() {
    Canvas c(512, 128);
    Panel(c, 0, 0, 230, 128, kPanel, kPanelEdge);
    SmallLabel(c, 256, 0, 336, 32, "はい", false);
    SmallLabel(c, 256, 32, 336, 64, "はい", true);
    SmallLabel(c, 336, 0, 416, 32, "いいえ", false);
    SmallLabel(c, 336, 32, 416, 64, "いいえ", true);
    const std::string question = QelSDK::ToSjis("セーブしますか？");
    DrawPanelText(c, 256 + (160 - 8 * static_cast<int>(question.size())) / 2, 88, question, 8, 16,
                  Rgba{0, 0, 0, 0}, kWhite);
    return c;
}

inline std::vector<LayerPicture> SavePictures() {
    std::vector<LayerPicture> out;
    out.push_back({"system/save/parts01.png", DrawSlotParts("セーブ")});
    out.push_back({"system/save/parts02.png",
                   DrawSlotBackground("セーブ", {30, 50, 100, 255}, {90, 60, 120, 255})});
    out.push_back({"system/Load/parts01.png", DrawSlotParts("ロード")});
    out.push_back({"system/Load/parts02.png",
                   DrawSlotBackground("ロード", {30, 80, 80, 200}, {60, 50, 110, 200})});
    out.push_back({"system/ScenarioThumb.png", DrawScenarioThumbs()});
    out.push_back({"system/SaveCheck/parts01.png", DrawSaveCheckParts()});
    out.push_back({"system/system_bg.bmp", Gradient(640, 480, {20, 24, 40, 255}, {60, 50, 90, 255})});
    return out;
}

}  // namespace demo
