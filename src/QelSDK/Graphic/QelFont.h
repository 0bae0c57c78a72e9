#pragma once
// A font of one face and cell size that rasterises one character at a time
// into a fresh A8R8G8B8 surface: the glyph's coverage in the alpha channel,
// the colour channels zero. The glyph-texture cache copies these cells into
// textures, which the render device draws tinted with the text colour.
//
// Typical use:
//   std::shared_ptr<IFont> font = fontSet->CreateFont(face, 12, 24);
//   std::shared_ptr<ISurfaceBuffer> cell;
//   font->Rasterize(cell, 0x82A0);  // cell: 24 x 24, the hiragana a
//
// Character codes are 16-bit: a double-byte Shift-JIS character is lead
// byte x 256 + trail byte, a single-byte one its byte value.

#include <cstdint>
#include <memory>
#include <string>

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Graphic/QelSurfaceBuffer.h"

namespace QelSDK {

// A code whose high byte is a Shift-JIS lead byte takes two half-width
// cells; every other code one.
inline bool IsDoubleWidthCode(std::uint16_t code) {
    return IsSjisLeadByte(static_cast<unsigned char>(code >> 8));
}

class IFont {
public:
    virtual ~IFont() = default;
    // The face, width and height given at creation.
    virtual std::string GetFaceName() = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // Replaces what `glyph` holds by a new cell of the code: the font's
    // width (twice it for a double-width code) by its height. 0 when the
    // cell was made, even when the character is blank or unknown (then the
    // cell is fully transparent).
    virtual int Rasterize(std::shared_ptr<ISurfaceBuffer>& glyph, std::uint16_t code) = 0;
};

}  // namespace QelSDK
