#pragma once
// One FreeType face sized to a GDI cell, with the cell's metrics and its
// glyphs in the two GDI bitmap formats.

#include <cstdint>
#include <memory>

#include "platform/font/Font.h"
#include "platform/font/FontMatch.h"

namespace platform::font {

class FontFace {
public:
    // Opens the file and sizes it: `height` positive is the cell, negative
    // the em square; `width` the half-width cell, 0 the face's own. Null
    // when the file cannot be read as a face. Not locked: the caller
    // serialises every call on every face.
    static std::unique_ptr<FontFace> Open(const FaceFile& file, int height, int width);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const TEXTMETRICA& Metrics() const { return metrics_; }

    // GetGlyphOutlineA for one Unicode character, formats and answers as
    // there.
    std::uint32_t Glyph(char32_t character, std::uint32_t format, GLYPHMETRICS* metrics,
                        std::uint32_t bufferSize, void* buffer, const MAT2& matrix);

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    TEXTMETRICA metrics_{};
};

}  // namespace platform::font
