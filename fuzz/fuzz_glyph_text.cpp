// Script texts cut into character codes and rasterised glyph by glyph in
// the system faces: any byte string, any code, any cell from 1 to 48
// pixels. The first two bytes choose the cell and the glyph kind.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>

#include "FuzzQuiet.h"
#include "QelSDK/Graphic/QelTextLayout.h"
#include "QelSDK/Graphic/Windows/QelFontWindows.h"

namespace {

// Fonts are kept between inputs: making one matches and opens a face.
QelSDK::CFontWindows& FontFor(int width, int height, bool antiAliased) {
    static std::map<std::tuple<int, int, bool>, std::unique_ptr<QelSDK::CFontWindows>> fonts;
    auto& font = fonts[{width, height, antiAliased}];
    if (!font) {
        font = std::make_unique<QelSDK::CFontWindows>(SJIS("ＭＳ ゴシック"), width, height,
                                                      antiAliased);
    }
    return *font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (QuietDiagnostics(), true);
    (void)quiet;
    if (size < 2) return 0;
    const int width = 1 + data[0] % 24;
    const int height = 1 + data[1] % 48;
    const bool antiAliased = (data[0] & 0x80) == 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    const QelSDK::TEXTCODES codes = QelSDK::DecodeTextCodes(text);
    const std::size_t drawn = QelSDK::GetDrawnCodeCount(codes, data[1] & 0x80 ? -1 : data[1]);
    if (drawn > codes.codes.size()) __builtin_trap();
    QelSDK::GetTextStart(data[1] & 3, 0.0f, 0.0f, codes, width, height);

    QelSDK::CFontWindows& font = FontFor(width, height, antiAliased);
    std::size_t rasterised = 0;
    for (std::uint16_t code : codes.codes) {
        if (++rasterised > 64) break;
        std::shared_ptr<QelSDK::ISurfaceBuffer> cell;
        font.Rasterize(cell, code);
        const int cellWidth = QelSDK::IsDoubleWidthCode(code) ? 2 * width : width;
        if (!cell || cell->GetWidth() != cellWidth || cell->GetHeight() != height) {
            __builtin_trap();
        }
    }
    return 0;
}
