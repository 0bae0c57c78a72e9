#pragma once
// The demo game's scene-replay gallery and music room: their pictures
// (saved like the layer pictures) and the music room's tracks, each its
// own short loop.
#include <cstdio>
#include <string>
#include <vector>

#include "DemoLayerPictures.h"
#include "DemoMenuPictures.h"
#include "DemoSounds.h"

namespace demo {

inline constexpr Rgba kGalleryInk{40, 36, 64, 255};

// Text of one line centred in a cell, 10 x 20 per byte.
inline void CentredText(Canvas& c, int left, int top, int right, int bottom, const char* utf8,
                        Rgba panel, Rgba colour) {
    const std::string text = QelSDK::ToSjis(utf8);
    const int width = static_cast<int>(text.size()) * 10;
    DrawPanelText(c, left + (right - left - width) / 2, top + (bottom - top - 20) / 2, text, 10, 20,
                  panel, colour);
}

// A button cell: a panel with its text centred.
inline void ButtonCell(Canvas& c, int left, int top, int right, int bottom, const char* utf8,
                       bool focused) {
    const Rgba fill = focused ? Rgba{72, 96, 160, 240} : Rgba{22, 30, 58, 200};
    Panel(c, left, top, right, bottom, fill, focused ? kWhite : kPanelEdge);
    CentredText(c, left, top, right, bottom, utf8, fill, kWhite);
}

// A one-pixel frame (right and bottom exclusive) with nothing inside.
inline void Frame(Canvas& c, int left, int top, int right, int bottom, Rgba colour) {
    for (int x = left; x < right; ++x) c.Set(x, top, colour), c.Set(x, bottom - 1, colour);
    for (int y = top; y < bottom; ++y) c.Set(left, y, colour), c.Set(right - 1, y, colour);
}

// "system\memory\bg.bmp".
inline Canvas DrawMemoryBackground() {
    Canvas c = Gradient(640, 480, {50, 40, 80, 255}, {120, 90, 130, 255});
    Panel(c, 212, 100, 630, 280, Rgba{30, 24, 52, 200}, kPanelEdge);
    return c;
}

// "system\memory\parts01.png", 512 x 512: the six tabs' looks (row r of a
// tab: normal at x 50, focused at 0, checked at 100), the back button
// (normal (150, 425)-(300, 475), focused (0, 425)-(150, 475)) and the
// strip under the tabs, (0, 475)-(512, 512).
inline Canvas DrawMemoryParts() {
    Canvas c(512, 512);
    constexpr int kRows[6] = {25, 0, 50, 75, 100, 125};
    const char* labels[6] = {"其一", "其二", "其三", "其四", "其五", "其六"};
    for (int tab = 0; tab < 6; ++tab) {
        const int r = kRows[tab];
        const Rgba normal{36, 44, 80, 230}, focused{72, 96, 160, 240}, checked{190, 150, 70, 250};
        Panel(c, 50, r, 100, r + 25, normal, kPanelEdge);
        CentredText(c, 50, r, 100, r + 25, labels[tab], normal, kWhite);
        Panel(c, 0, r, 50, r + 25, focused, kWhite);
        CentredText(c, 0, r, 50, r + 25, labels[tab], focused, kWhite);
        Panel(c, 100, r, 150, r + 25, checked, kWhite);
        CentredText(c, 100, r, 150, r + 25, labels[tab], checked, kGalleryInk);
    }
    ButtonCell(c, 162, 437, 284, 467, "戻る", false);
    ButtonCell(c, 12, 437, 134, 467, "戻る", true);
    for (int x = 0; x < 512; ++x)
        for (int y = 475; y < 512; ++y)
            c.Set(x, y,
                  Rgba{20, 16, 40, static_cast<std::uint8_t>(y < 478 || y > 508 ? 255 : 150)});
    return c;
}

// "system\memory\std0N.png", 256 x 480: the tab's figure and its name.
inline Canvas DrawMemoryTabPicture(int tab, const char* name) {
    Canvas c(256, 480);
    const Rgba tint{static_cast<std::uint8_t>(120 + 20 * tab), 110,
                    static_cast<std::uint8_t>(200 - 20 * tab), 255};
    Disc(c, 110, 220, 48, tint);
    c.Shape(
        30, 260, 160,
        [](float x, float y) {
            return y > 20 && (x - 80) * (x - 80) / (70.0f * 70.0f) +
                                     (y - 160) * (y - 160) / (140.0f * 140.0f) <
                                 1;
        },
        tint, kOutline);
    CentredText(c, 0, 420, 220, 460, name, Rgba{0, 0, 0, 0}, kWhite);
    return c;
}

// "system\memory\parts1N.png", 384 x 160: a thumbnail of 96 x 80 for each
// of the tab's entries, in rows of four.
inline Canvas DrawMemorySheet(int firstEntry, int entries) {
    Canvas c(384, 160);
    for (int i = 0; i < entries; ++i) {
        const int x = 96 * (i % 4), y = 80 * (i / 4), entry = firstEntry + i;
        const Rgba top{static_cast<std::uint8_t>(60 + entry * 8), 90, 170, 255};
        const Rgba bottom{240, static_cast<std::uint8_t>(200 - entry * 4), 160, 255};
        for (int py = 0; py < 70; ++py)
            for (int px = 0; px < 90; ++px) {
                const bool roof = py > 50 - (px * 7 + entry * 13) % 12;
                c.Set(x + 4 + px, y + 6 + py,
                      roof ? Rgba{60, 50, 80, 255} : Blend(top, bottom, py * 255 / 69));
            }
        Frame(c, x + 3, y + 5, x + 95, y + 76, kWhite);
        char label[8];
        std::snprintf(label, sizeof label, "%02d", entry);
        DrawPanelText(c, x + 8, y + 8, label, 10, 20, Rgba{60, 90, 170, 255}, kWhite);
    }
    return c;
}

// The music room's track titles, by track number 1-39.
inline const char* TrackTitle(int track) {
    static const char* const titles[39] = {
        "朝の鐘",     "丘の上の町",   "霧の港",       "市場の午後", "静かな部屋", "雨の日",
        "夕暮れ",     "ふたりの約束", "灯台",         "夜の路地",   "風の便り",   "古い手紙",
        "追憶",       "ざわめき",     "遠い汽笛",     "木漏れ日",   "かくれんぼ", "秘密",
        "迷い道",     "決意",         "嵐の前",       "嵐",         "別れ",       "祈り",
        "星空",       "帰り道",       "ひだまり",     "まどろみ",   "祭りの夜",   "水面",
        "月影",       "鼓動",         "願い",         "花びら",     "航路",       "夜明け",
        "エピローグ", "タイトル",     "エンディング",
    };
    return track >= 1 && track <= 39 ? titles[track - 1] : "";
}

// "system\BGM\BG.bmp".
inline Canvas DrawMusicBackground() {
    Canvas c = Gradient(640, 480, {20, 30, 60, 255}, {60, 40, 90, 255});
    Panel(c, 40, 85, 600, 370, Rgba{14, 20, 44, 220}, kPanelEdge);
    return c;
}

// A round control of 40 x 40 with a symbol.
inline void RoundCell(Canvas& c, int x, int y, int symbol, bool focused) {
    const Rgba fill = focused ? Rgba{90, 120, 200, 255} : Rgba{36, 44, 80, 255};
    Disc(c, x + 20.0f, y + 20.0f, 18, kPanelEdge);
    Disc(c, x + 20.0f, y + 20.0f, 16, fill);
    auto tri = [&](int left, bool right) {
        for (int py = 12; py < 28; ++py)
            for (int px = 0; px < 10; ++px) {
                const int half = right ? px : 9 - px;
                if (std::abs(py - 20) <= 8 - half * 8 / 10) c.Set(x + left + px, y + py, kWhite);
            }
    };
    switch (symbol) {
        case 0:  // previous
            tri(9, false), tri(19, false);
            break;
        case 1:  // stop
            Box(c, x + 13, y + 13, x + 27, y + 27, kWhite);
            break;
        case 2:  // play
            tri(15, true);
            break;
        case 3:  // pause
            Box(c, x + 13, y + 12, x + 18, y + 28, kWhite),
                Box(c, x + 22, y + 12, x + 27, y + 28, kWhite);
            break;
        default:  // next
            tri(11, true), tri(21, true);
            break;
    }
}

// The cursor -> track list of the music room.
inline int MusicTrackOf(int cursor) {
    if (cursor < 29) return cursor + 1;
    static const int rest[10] = {35, 30, 31, 32, 33, 34, 36, 37, 38, 39};
    return rest[cursor - 29];
}

// "system\BGM\parts01.png", 512 x 512: the titles of page 0 (x 0 to 180,
// row 4 to 240) and page 1 (x 180 to 360, from y 100 after row 3, row 5 to
// 440), the focus and selection bars, the page tabs, the round buttons,
// back and the page marks.
inline Canvas DrawMusicParts() {
    Canvas c(512, 512);
    const Rgba none{0, 0, 0, 0};
    auto title = [&](int left, int top, int cursor) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d ", MusicTrackOf(cursor));
        DrawPanelText(c, left + 4, top, number, 10, 20, none, kWhite);
        DrawPanelText(c, left + 34, top, QelSDK::ToSjis(TrackTitle(MusicTrackOf(cursor))), 10, 20,
                      none, kWhite);
    };
    for (int k = 0; k < 24; ++k) title(0, 20 * k, k);
    for (int k = 0; k < 15; ++k) title(180, k < 4 ? 20 * k : 20 * k + 20, 24 + k);
    Panel(c, 180, 320, 445, 340, Rgba{72, 96, 160, 160}, Rgba{72, 96, 160, 160});
    Panel(c, 180, 340, 445, 360, Rgba{190, 150, 70, 200}, Rgba{240, 210, 120, 255});
    const char* pages[2] = {"1", "2"};
    for (int p = 0; p < 2; ++p) {
        Panel(c, 180 + 40 * p + 10, 370, 180 + 40 * p + 30, 392, Rgba{36, 44, 80, 255}, kPanelEdge);
        CentredText(c, 180 + 40 * p, 360, 180 + 40 * p + 40, 400, pages[p], Rgba{36, 44, 80, 255},
                    kWhite);
        Panel(c, 260 + 40 * p + 10, 370, 260 + 40 * p + 30, 392, Rgba{90, 120, 200, 255}, kWhite);
        CentredText(c, 260 + 40 * p, 360, 260 + 40 * p + 40, 400, pages[p], Rgba{90, 120, 200, 255},
                    kWhite);
    }
    for (int b = 0; b < 5; ++b) {
        RoundCell(c, 200 + 40 * b, 440, b, false);
        RoundCell(c, 200 + 40 * b, 400, b, true);
    }
    ButtonCell(c, 369, 207, 490, 234, "戻る", false);
    ButtonCell(c, 369, 167, 490, 194, "戻る", true);
    CentredText(c, 360, 240, 400, 260, "1/2", none, kWhite);
    CentredText(c, 400, 240, 440, 260, "2/2", none, kWhite);
    return c;
}

inline std::vector<LayerPicture> GalleryPictures() {
    std::vector<LayerPicture> out;
    out.push_back({"system/memory/bg.bmp", DrawMemoryBackground()});
    out.push_back({"system/memory/parts01.png", DrawMemoryParts()});
    const struct {
        const char* picture;
        const char* sheet;
        const char* name;
        int first, entries;
    } tabs[6] = {
        {"system/memory/std01.png", "system/memory/parts11.png", "ハル", 1, 6},
        {"system/memory/std02.png", "system/memory/parts12.png", "ソラ", 7, 5},
        {"system/memory/std03.png", "system/memory/parts13.png", "ミナト", 12, 3},
        {"system/memory/std04.png", "system/memory/parts14.png", "アカリ", 15, 3},
        {"system/memory/std60.png", "system/memory/parts15.png", "港の人々", 18, 3},
        {"system/memory/std61.png", "system/memory/parts16.png", "夜明け", 21, 2},
    };
    for (int t = 0; t < 6; ++t) {
        out.push_back({tabs[t].picture, DrawMemoryTabPicture(t, tabs[t].name)});
        out.push_back({tabs[t].sheet, DrawMemorySheet(tabs[t].first, tabs[t].entries)});
    }
    out.push_back({"system/BGM/BG.bmp", DrawMusicBackground()});
    out.push_back({"system/BGM/parts01.png", DrawMusicParts()});
    return out;
}

// The music of tracks 1 to 39 that Sounds() lacks: "bgm\bgmNN.ogg", each a
// different short loop (a track whose file already plays is not started
// again, so every track needs its own file).
struct Track {
    std::string path;
    std::string bytes;
};
inline std::vector<Track> GalleryTracks() {
    static const double kScale[8] = {262, 294, 330, 349, 392, 440, 494, 523};
    std::vector<Track> out;
    for (int track = 1; track <= 39; ++track) {
        if (track == 1 || track == 2 || track == 38) continue;
        std::vector<double> notes;
        for (int i = 0; i < 8; ++i) notes.push_back(kScale[(track * 3 + i * (track % 5 + 1)) % 8]);
        char path[32];
        std::snprintf(path, sizeof path, "bgm/bgm%02d.ogg", track);
        out.push_back({path, Ogg(Loop(notes, 0.3 + 0.01 * (track % 7), kScale[track % 8] / 2))});
    }
    return out;
}

}  // namespace demo
