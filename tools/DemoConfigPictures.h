#pragma once
// The demo game's settings screen: its parts picture (every control's
// cells, the page labels and the message-window sample), the two page
// backgrounds (512 x 480, shown stretched to the screen's width) and its
// test sound and test voice.
#include <array>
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

// A cell with centred text of the given character size (a double-byte
// character is two characters wide).
inline void SizedCell(Canvas& c, int left, int top, int right, int bottom, const char* utf8,
                      Rgba fill, Rgba edge, Rgba ink, int width, int height) {
    Panel(c, left, top, right, bottom, fill, edge);
    const std::string text = QelSDK::ToSjis(utf8);
    const int w = static_cast<int>(text.size()) * width;
    DrawPanelText(c, left + (right - left - w) / 2, top + (bottom - top - height) / 2, text, width,
                  height, fill, ink);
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
    // The three screen modes: the buttons stand 83 and 85 pixels apart on
    // the screen, so each panel is 80 wide with a 6 x 12 text.
    const char* modes[3] = {"全画面(速度)", "全画面(画質)", "ウィンドウ"};
    for (int m = 0; m < 3; ++m)
        for (int s = 0; s < 3; ++s)
            SizedCell(c, 96 * m, 96 + 32 * s, 96 * m + 80, 128 + 32 * s, modes[m], states[s],
                      kPanelEdge, kWhite, 6, 12);
    // The test buttons: focused above, normal below. They stand 20 pixels
    // apart beside the sound-effect and voice rows, so each panel is 17
    // high (cell rows 4 to 20) with a 6 x 12 text.
    SizedCell(c, 128, 4, 192, 21, "テスト", focus, kWhite, kWhite, 6, 12);
    SizedCell(c, 128, 36, 192, 53, "テスト", off, kPanelEdge, kWhite, 6, 12);
    // The sound switches: a ticked box and an empty one.
    Panel(c, 231, 10, 251, 29, Rgba{250, 250, 250, 255}, kOutline);
    Panel(c, 263, 10, 283, 29, Rgba{250, 250, 250, 255}, kOutline);
    Box(c, 235, 14, 247, 25, Rgba{200, 40, 60, 255});
    // The page labels' cells ({0,192,96,320}, {288,0,416,32}) stay empty:
    // the Part places the same cells left of some switches and right of
    // others, so the row names are drawn into bg1.png instead, all in one
    // column left of the switches.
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
    // The focused knob's cell {454,65,476,94} (origin 11, 7) shares its
    // rows 65 to 71 with the up arrow's cell {455,40,480,72}: it is drawn
    // from row 72 (the knob's own top) only.
    Panel(c, 459, 72, 471, 89, Rgba{250, 220, 120, 255}, kOutline);
    // The page-1 bar and its knobs.
    Panel(c, 200, 75, 398, 84, Rgba{60, 70, 110, 255}, kPanelEdge);
    Panel(c, 171, 69, 181, 90, Rgba{230, 230, 240, 255}, kOutline);
    Panel(c, 490, 69, 503, 90, Rgba{250, 220, 120, 255}, kOutline);
    // The font list's scroll knob and its arrows. The knob runs from 14
    // pixels below the up button's position to 3 pixels into the down
    // button's cell, so the up arrow fills only its cell's top 14 rows and
    // the down arrow starts at its cell's row 3.
    Panel(c, 424, 41, 440, 56, Rgba{230, 230, 240, 255}, kOutline);
    Panel(c, 424, 9, 440, 25, Rgba{250, 220, 120, 255}, kOutline);
    const auto upArrow = [](float x, float y) {
        return y > 1 && y < 13 && std::abs(x - 8) < (y - 1) / 2 + 0.5f;
    };
    const auto downArrow = [](float x, float y) {
        return y > 4 && y < 15 && std::abs(x - 8) < (15 - y) / 2 + 0.5f;
    };
    c.Shape(455, 8, 16, upArrow, Rgba{250, 220, 120, 255}, kOutline);
    c.Shape(455, 40, 16, upArrow, Rgba{230, 230, 240, 255}, kOutline);
    c.Shape(488, 8, 16, downArrow, Rgba{250, 220, 120, 255}, kOutline);
    c.Shape(488, 40, 16, downArrow, Rgba{230, 230, 240, 255}, kOutline);
    // The message-window sample: its frame, then its fill.
    Panel(c, 0, 320, 512, 416, Rgba{0, 0, 0, 0}, kWindowBorder);
    Panel(c, 1, 321, 511, 415, Rgba{0, 0, 0, 0}, kWindowBorder);
    Box(c, 0, 416, 512, 512, Rgba{16, 24, 48, 255});
    return c;
}

// A caption of a page background, placed in screen pixels: the page is
// drawn 1.25 times as wide as it is, so x is divided by 1.25 and the
// characters are drawn 6 (or 5) pixels wide per byte to stand square.
struct ConfigCaption {
    int x, y;  // screen pixels: the text's top left, or its top right when `right`
    const char* text;
    int height;  // 16 or 12
    bool right;
};

// "system\config\bg1.png" and "bg2.png": a page's background, heading,
// frames and the captions of its controls.
inline Canvas DrawConfigBackground(const char* heading, Rgba top, Rgba bottom,
                                   const std::vector<ConfigCaption>& captions,
                                   const std::vector<std::array<int, 4>>& frames = {}) {
    Canvas c = Gradient(512, 480, top, bottom);
    const auto inner = [top, bottom](int y) {
        return Blend(Blend(top, bottom, y * 255 / 479), Rgba{10, 14, 30, 255}, 120);
    };
    for (int y = 41; y < 409; ++y)
        for (int x = 25; x < 487; ++x) c.Set(x, y, inner(y));
    for (int x = 24; x < 488; ++x) c.Set(x, 40, kPanelEdge), c.Set(x, 409, kPanelEdge);
    for (int y = 40; y < 410; ++y) c.Set(24, y, kPanelEdge), c.Set(487, y, kPanelEdge);
    DrawPanelText(c, 32, 10, QelSDK::ToSjis(heading), 12, 24, Rgba{0, 0, 0, 0}, kWhite);
    // Frames (screen pixels {left, top, right, bottom}, right and bottom
    // excluded) in a thin dim line.
    const Rgba line = Blend(kPanelEdge, Rgba{10, 14, 30, 255}, 110);
    for (const auto& f : frames) {
        const int l = f[0] * 4 / 5, r = (f[2] * 4 + 4) / 5 - 1;
        for (int x = l; x <= r; ++x) c.Set(x, f[1], line), c.Set(x, f[3] - 1, line);
        for (int y = f[1]; y < f[3]; ++y) c.Set(l, y, line), c.Set(r, y, line);
    }
    for (const ConfigCaption& k : captions) {
        const std::string text = QelSDK::ToSjis(k.text);
        const int w = k.height == 16 ? 6 : 5;
        const int width = static_cast<int>(text.size()) * w;
        int x = k.x * 4 / 5;
        if (k.right) x -= width;
        DrawPanelText(c, x, k.y, text, w, k.height, inner(k.y + k.height / 2),
                      Rgba{225, 230, 245, 255});
    }
    return c;
}

// The captions of page 0, beside the scene's controls (switches 21 to 24 at
// x 153 with their boxes at y 66, 88, 110 and 132; the pairs at 107, 207;
// 107, 264; 107, 353; 377, 207; 377, 264; the screen modes at 308, 355).
inline std::vector<ConfigCaption> ConfigSoundCaptions() {
    return {
        {154, 68, "全体音量", 16, true},
        {154, 90, "音楽", 16, true},
        {154, 112, "効果音", 16, true},
        {154, 134, "音声", 16, true},
        {107, 187, "ボイス グループ1", 16, false},
        {107, 244, "ボイス グループ2", 16, false},
        {107, 333, "画面エフェクト", 16, false},
        {377, 187, "未読スキップ", 16, false},
        {377, 244, "既読オートスキップ", 16, false},
        {308, 335, "画面モード", 16, false},
    };
}

// The captions of page 1: the font list at 85, 92 (11 rows of 18), its
// scroll bar at 287, 101; the sliders 40 to 42 at 346, 114; 178; 242, each
// 198 wide and 21 high, with their ends named below them.
inline std::vector<ConfigCaption> ConfigTextCaptions() {
    return {
        {85, 66, "フォント", 16, false},
        {346, 94, "文字速度", 16, false},
        {346, 137, "遅い", 12, false},
        {544, 137, "速い", 12, true},
        {346, 158, "オート速度", 16, false},
        {346, 201, "遅い", 12, false},
        {544, 201, "速い", 12, true},
        {346, 222, "ウィンドウ不透明度", 16, false},
        {346, 265, "薄い", 12, false},
        {544, 265, "濃い", 12, true},
    };
}

inline std::vector<LayerPicture> ConfigPictures() {
    std::vector<LayerPicture> out;
    out.push_back({"system/config/parts01.png", DrawConfigParts()});
    out.push_back({"system/config/bg1.png",
                   DrawConfigBackground("サウンド設定", {40, 50, 100, 255}, {90, 70, 120, 255},
                                        ConfigSoundCaptions())});
    // Page 1 frames the font list with its arrows, and the scroll bar's track.
    out.push_back({"system/config/bg2.png",
                   DrawConfigBackground("テキスト設定", {40, 80, 90, 255}, {70, 100, 120, 255},
                                        ConfigTextCaptions(),
                                        {{76, 84, 310, 298}, {287, 101, 303, 281}})});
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
