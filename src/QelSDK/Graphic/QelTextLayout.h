#pragma once
// How a Shift-JIS text is cut into character codes and laid out for the
// render device's text drawing: rows from left to right, or columns from
// top to bottom with each new column to the left.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace QelSDK {

inline constexpr std::uint16_t kLineFeedCode = 0x0A;
inline constexpr std::uint16_t kTabCode = 0x09;

struct TEXTCODES {
    std::vector<std::uint16_t> codes;  // line feeds stay in, carriage returns are dropped
    int lineFeeds = 0;
    int widestColumns = 0;  // of the widest line, a double-byte character counting 2
};

// A lead byte and the byte after it are one code (lead x 256 + trail; a
// lead byte that ends the text takes 0 as its trail); every other byte is
// one code of its own.
TEXTCODES DecodeTextCodes(std::string_view text);

// How many codes a character limit draws: all for a negative limit, else
// the first limit + (every line feed of the text), at most all of them.
std::size_t GetDrawnCodeCount(const TEXTCODES& text, int limit);

// Where the pen starts for a layout (0 rows from the point, 1 rows whose
// widest line ends at it, 2 columns from it, 3 columns ending at it; any
// other layout is taken as 0), from the point (x0, y0) and the half-width
// cell W x H.
struct TEXTPEN {
    float x = 0.0f;
    float y = 0.0f;
    bool columns = false;  // steps down instead of right
};
TEXTPEN GetTextStart(unsigned layout, float x0, float y0, const TEXTCODES& text, int width,
                     int height);

}  // namespace QelSDK
