#pragma once
// The demo game's settings screen: its parts picture (every control's
// cells, the page labels and the message-window sample), the two page
// backgrounds (512 x 480, shown stretched to the screen's width) and its
// test sound and test voice.
#include <string>
#include <vector>

#include "DemoLayerPictures.h"
#include "DemoMenuPictures.h"
#include "DemoSounds.h"

namespace demo {

// A cell with centred text of 8 x 16 characters.
inline void SmallCell(Canvas& c, int left, int top, int right, int bottom, const char* utf8,
                      Rgba fill, Rgba edge, Rgba ink) {
    Panel(c, left, top, right, bottom, fill, edge);
    const std::string text = QelSDK::ToSjis(utf8);
    const int width = static_cast<int>(text.size()) * 8;
    DrawPanelText(c, left + (right - left - width) / 2, top + (bottom - top - 16) / 2, text, 8, 16,
                  fill, ink);
}

// A label without a panel.
inline void LabelText(Canvas& c, int left, int top, const char* utf8) {
    DrawPanelText(c, left + 4, top + 8, QelSDK::ToSjis(utf8), 8, 16, Rgba{0, 0, 0, 0}, kWhite);
}

// A triangle pointing up (or down) in a cell.
inline void Arrow(Canvas& c, int left, int top, int size, bool up, Rgba colour) {
    c.Shape(
        left, top, size,
        [size, up](float x, float y) {
            const float h = up ? y : size - y;
            return h > 3 && h < size - 3 && std::abs(x - size / 2.0f) < (h - 3) / 2.0f;
        },
        colour, kOutline);
}

// "system\config\parts01.png", 512 x 512.
inline Canvas DrawConfigParts() {
    Canvas c(512, 512);
    const Rgba off{22, 30, 58, 220}, focus{72, 96, 160, 240}, on{190, 120, 40, 240};
    // The on and off members of the pairs: checked, focused, normal.
    const Rgba states[3] = {on, focus, off};
    for (int s = 0; s < 3; ++s) {
        SmallCell(c, 0, 32 * s, 64, 32 * s + 32, "ON", states[s], kPanelEdge, kWhite);
        SmallCell(c, 64, 32 * s, 128, 32 * s + 32, "OFF", states[s], kPanelEdge, kWhite);
    }
    // The three screen modes.
    const char* modes[3] = {"全画面速度", "全画面画質", "ウィンドウ"};
    for (int m = 0; m < 3; ++m)
        for (int s = 0; s < 3; ++s)
            SmallCell(c, 96 * m, 96 + 32 * s, 96 * m + 96, 128 + 32 * s, modes[m], states[s],
                      kPanelEdge, kWhite);
    // The test buttons: focused above, normal below.
    SmallCell(c, 128, 0, 224, 32, "テスト", focus, kWhite, kWhite);
    SmallCell(c, 128, 32, 224, 64, "テスト", off, kPanelEdge, kWhite);
    // The sound switches: a ticked box and an empty one.
    Panel(c, 231, 10, 251, 29, Rgba{250, 250, 250, 255}, kOutline);
    Panel(c, 263, 10, 283, 29, Rgba{250, 250, 250, 255}, kOutline);
    Box(c, 235, 14, 247, 25, Rgba{200, 40, 60, 255});
    // Page labels: the row names and two small marks beside the bars.
    Box(c, 316, 14, 322, 20, kPanelEdge);
    Box(c, 380, 12, 388, 20, kPanelEdge);
    LabelText(c, 0, 192, "全体");
    LabelText(c, 0, 224, "効果音");
    LabelText(c, 0, 256, "音声");
    LabelText(c, 0, 288, "音楽");
    // The tabs: checked, normal, focused.
    const char* tabs[2] = {"サウンド", "テキスト"};
    for (int t = 0; t < 2; ++t) {
        const int x = 128 + 128 * t;
        SmallCell(c, x, 192, x + 128, 224, tabs[t], on, kWhite, kWhite);
        SmallCell(c, x, 224, x + 128, 256, tabs[t], off, kPanelEdge, kWhite);
        SmallCell(c, x, 256, x + 128, 288, tabs[t], focus, kWhite, kWhite);
    }
    // Defaults and close: normal, focused.
    SmallCell(c, 384, 192, 512, 224, "初期設定", off, kPanelEdge, kWhite);
    SmallCell(c, 384, 224, 512, 256, "初期設定", focus, kWhite, kWhite);
    SmallCell(c, 384, 256, 512, 288, "閉じる", off, kPanelEdge, kWhite);
    SmallCell(c, 384, 288, 512, 320, "閉じる", focus, kWhite, kWhite);
    // The volume bar and its knobs.
    Panel(c, 230, 45, 407, 54, Rgba{60, 70, 110, 255}, kPanelEdge);
    Panel(c, 140, 72, 150, 87, Rgba{230, 230, 240, 255}, kOutline);
    Panel(c, 454, 65, 476, 94, Rgba{250, 220, 120, 255}, kOutline);
    // The page-1 bar and its knobs.
    Panel(c, 200, 75, 398, 84, Rgba{60, 70, 110, 255}, kPanelEdge);
    Panel(c, 171, 69, 181, 90, Rgba{230, 230, 240, 255}, kOutline);
    Panel(c, 490, 69, 503, 90, Rgba{250, 220, 120, 255}, kOutline);
    // The font list's scroll knob and its arrows.
    Panel(c, 424, 41, 440, 56, Rgba{230, 230, 240, 255}, kOutline);
    Panel(c, 424, 9, 440, 25, Rgba{250, 220, 120, 255}, kOutline);
    Arrow(c, 455, 8, 25, true, Rgba{250, 220, 120, 255});
    Arrow(c, 455, 40, 25, true, Rgba{230, 230, 240, 255});
    Arrow(c, 488, 8, 24, false, Rgba{250, 220, 120, 255});
    Arrow(c, 488, 40, 24, false, Rgba{230, 230, 240, 255});
    // The message-window sample: its frame, then its fill.
    Panel(c, 0, 320, 512, 416, Rgba{0, 0, 0, 0}, kWindowBorder);
    Panel(c, 1, 321, 511, 415, Rgba{0, 0, 0, 0}, kWindowBorder);
    Box(c, 0, 416, 512, 512, Rgba{16, 24, 48, 255});
    return c;
}

// "system\config\bg1.png" and "bg2.png": a page's background and heading.
inline Canvas DrawConfigBackground(const char* heading, Rgba top, Rgba bottom) {
    Canvas c = Gradient(512, 480, top, bottom);
    for (int y = 41; y < 409; ++y)
        for (int x = 25; x < 487; ++x)
            c.Set(x, y, Blend(Blend(top, bottom, y * 255 / 479), Rgba{10, 14, 30, 255}, 120));
    for (int x = 24; x < 488; ++x) c.Set(x, 40, kPanelEdge), c.Set(x, 409, kPanelEdge);
    for (int y = 40; y < 410; ++y) c.Set(24, y, kPanelEdge), c.Set(487, y, kPanelEdge);
    const std::string text = QelSDK::ToSjis(heading);
    DrawPanelText(c, 32, 10, text, 12, 24, Rgba{0, 0, 0, 0}, kWhite);
    return c;
}

inline std::vector<LayerPicture> ConfigPictures() {
    std::vector<LayerPicture> out;
    out.push_back({"system/config/parts01.png", DrawConfigParts()});
    out.push_back({"system/config/bg1.png",
                   DrawConfigBackground("サウンド設定", {40, 50, 100, 255}, {90, 70, 120, 255})});
    out.push_back({"system/config/bg2.png",
                   DrawConfigBackground("テキスト設定", {40, 80, 90, 255}, {70, 100, 120, 255})});
    return out;
}

inline const std::vector<Sound>& ConfigSounds() {
    static const std::vector<Sound> sounds = {
        // The sound-effect test: a bell.
        {"se/system/Config/ConfigSE.wav",
         [] { return Wave(Signal().Tone(988, 0, 0.5, 0.4, 5).Tone(1976, 0, 0.3, 0.15, 8)); }},
        // The voice test: a short rising and falling hum.
        {"se/system/Config/ConfigVoice.ogg",
         [] {
             return Ogg(Signal()
                            .Tone(220, 0, 0.25, 0.3, 2)
                            .Tone(247, 0.2, 0.25, 0.3, 2)
                            .Tone(196, 0.4, 0.4, 0.3, 3),
                        1);
         }},
    };
    return sounds;
}

}  // namespace demo
