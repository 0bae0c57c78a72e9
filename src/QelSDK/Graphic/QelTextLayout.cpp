/*
 * Shift-JIS bytes become 16-bit codes in one pass that also counts line feeds and measures the
 * widest line in half-width columns. Those two figures feed the other functions: the line feeds
 * extend a character limit, and the widest line sets the starting pen of right-aligned or
 * bottom-aligned text.
 */
#include "QelSDK/Graphic/QelTextLayout.h"

#include <algorithm>

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"

namespace QelSDK {

TEXTCODES DecodeTextCodes(std::string_view text) {
    TEXTCODES result;
    result.codes.reserve(text.size());
    int columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (IsSjisLeadByte(byte)) {
            // The bytes 0x82 0xA0 become the code 0x82A0; the bounds test keeps a lead byte at the
            // end from reading past the text.
            const auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            result.codes.push_back(static_cast<std::uint16_t>(byte << 8 | trail));
            columns += 2;
            ++i;
        } else if (byte == '\r') {
            continue;
        } else if (byte == kLineFeedCode) {
            result.codes.push_back(kLineFeedCode);
            ++result.lineFeeds;
            result.widestColumns = std::max(result.widestColumns, columns);
            columns = 0;
        } else {
            result.codes.push_back(byte);
            ++columns;
        }
    }
    // The last line has no line feed to close it, so it is measured here.
    result.widestColumns = std::max(result.widestColumns, columns);
    return result;
}

std::size_t GetDrawnCodeCount(const TEXTCODES& text, int limit) {
    if (limit < 0) return text.codes.size();
    // Counted wide: a limit near the int range plus the line feeds does
    // not wrap.
    const auto kept =
        static_cast<std::uint64_t>(limit) + static_cast<std::uint64_t>(text.lineFeeds);
    // "AB", a line feed and "CD" with limit 3 keep 3 + 1 = 4 codes, ending at C.
    return static_cast<std::size_t>(std::min<std::uint64_t>(kept, text.codes.size()));
}

TEXTPEN GetTextStart(unsigned layout, float x0, float y0, const TEXTCODES& text, int width,
                     int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float widest = static_cast<float>(text.widestColumns);
    switch (layout) {
        case 1:
            return {x0 - widest * w, y0, false};
        case 2:
            return {x0 - 2.0f * w, y0, true};
        case 3:
            // From (100, 200) with an 8 x 16 cell and a widest line of 6, the pen starts at x =
            // 100 - 16 = 84 and y = 200 - 5 * 16 = 120.
            return {x0 - 2.0f * w, y0 - (widest - 1.0f) * h, true};
        default:
            return {x0, y0, false};
    }
}

}  // namespace QelSDK
