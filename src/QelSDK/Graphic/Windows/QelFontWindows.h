#pragma once
// A GDI font: the font handle of a face and cell size, rasterised glyph by
// glyph through a memory device context of its own for each character.

#include <cstdint>
#include <memory>
#include <string>

#include "QelSDK/Graphic/QelFont.h"
#include "platform/font/Font.h"

namespace QelSDK {

class CFontWindows : public IFont {
public:
    // Makes the GDI font; when GDI refuses the face it is reported and the
    // object lives on without one (its glyphs then come from the context's
    // default font).
    CFontWindows(const std::string& faceName, int width, int height, bool antiAliased);
    ~CFontWindows() override;
    CFontWindows(const CFontWindows&) = delete;
    CFontWindows& operator=(const CFontWindows&) = delete;

    std::string GetFaceName() override { return faceName_; }
    int GetWidth() override { return width_; }
    int GetHeight() override { return height_; }
    // 1 only when the cell itself cannot be made (a size no surface takes).
    int Rasterize(std::shared_ptr<ISurfaceBuffer>& glyph, std::uint16_t code) override;

    bool IsAntiAliased() const { return antiAliased_; }

private:
    platform::HFONT font_;
    std::string faceName_;
    int width_;
    int height_;
    bool antiAliased_;  // 65-level gray glyphs, else one-bit
};

// The alpha of a gray level 0-64: narrow fonts (width 8 or less) are
// lifted so that their thin strokes stay visible.
std::uint8_t GrayLevelToAlpha(std::uint8_t level, int fontWidth);

}  // namespace QelSDK
