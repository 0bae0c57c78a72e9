#pragma once
// The layer-effect showcase of the demo game, read from its table
// (demo/tables/effectshow.txt, UTF-8): one row per effect and variant with
// the frames it is shown, a caption, the effect number and its arguments.
// The demo data tool appends the showcase to the first scenario; the
// effect tests and the fuzz seeds run the same rows.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelDataFileParser.h"
#include "QelSDK/Auxiliary/QelText.h"

namespace demo {

struct ShowcaseRow {
    int frames = 0;
    std::string caption;  // UTF-8
    int effect = 0;
    std::vector<int> arguments;
};

// The layer the showcase puts its effects on, above the background on 20.
inline constexpr int kShowcaseLayer = 10;

// The rows of the table's text (UTF-8); rows of another tag are skipped.
inline std::vector<ShowcaseRow> ParseShowcase(const std::string& utf8) {
    std::vector<ShowcaseRow> rows;
    const std::string sjis = QelSDK::ToSjis(utf8);
    QelSDK::CDataFileParser parser;
    if (sjis.empty() || parser.Parse(std::vector<std::uint8_t>(sjis.begin(), sjis.end())) != 0)
        return rows;
    while (auto tag = parser.GetNextTag()) {
        if (tag->GetName() != "row" || tag->GetValueCount() < 3) continue;
        ShowcaseRow row;
        row.frames = tag->GetInt(0, 0);
        std::string caption;
        row.caption = QelSDK::FromSjis(tag->GetString(caption, 1, ""));
        row.effect = tag->GetInt(2, 0);
        for (unsigned i = 3; i < tag->GetValueCount(); ++i)
            row.arguments.push_back(tag->GetInt(i, 0));
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<ShowcaseRow> ReadShowcase(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return ParseShowcase(text.str());
}

// The effect statement's numbers of a row: effect, then the arguments.
inline std::string ShowcaseValues(const ShowcaseRow& row) {
    std::string out = std::to_string(row.effect);
    for (int a : row.arguments) out += ", " + std::to_string(a);
    return out;
}

// The showcase as script items (UTF-8), reached by <Jump effect_show>:
// for each row a caption page that does not wait, the effect over the
// morning background, a wait of its frames and the layer's reset.
inline std::string ShowcaseScript(const std::vector<ShowcaseRow>& rows) {
    const std::string layer = std::to_string(kShowcaseLayer);
    std::string s;
    s += "\r\n; The layer-effect showcase, written by the demo data tool from\r\n";
    s += "; tables/effectshow.txt.\r\n";
    s += "<Label effect_show>\r\n<LoadBG 20, 300500>\r\n";
    for (const ShowcaseRow& row : rows) {
        s += "<Name \"エフェクト\">\r\n" + row.caption + "<NW>\r\n";
        s += "<Effect " + layer + ", " + ShowcaseValues(row) + ">\r\n";
        s += "<Wait " + std::to_string(row.frames) + ">\r\n";
        s += "<LayerReset " + layer + ">\r\n";
    }
    s += "<Name>\r\nエフェクトはここまで。<PW>\r\n<Exit>\r\n";
    return s;
}

// A fuzz seed of a row: its frames, then one host made from its values as
// the resume data holds them.
inline std::string ShowcaseSeed(const ShowcaseRow& row) {
    return "#frames " + std::to_string(row.frames) + "\n#effect " + ShowcaseValues(row) + "\n";
}

}  // namespace demo
