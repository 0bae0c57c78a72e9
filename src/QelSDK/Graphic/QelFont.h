#pragma once
// A font of a face and a character cell. Single-width codes are one cell
// wide, codes whose high byte is a Shift-JIS lead byte two cells.

#include <cstdint>
#include <memory>
#include <string>

#include "QelSDK/Graphic/QelSurfaceBuffer.h"

namespace QelSDK {

class IFont {
public:
    virtual ~IFont() = default;
    virtual std::string GetFaceName() = 0;
    // The half-width character cell.
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // Replaces the holder's surface with a new A8R8G8B8 cell of the code:
    // colour bytes 0, the glyph's coverage in alpha. Answers 0.
    virtual int Rasterize(std::shared_ptr<ISurfaceBuffer>& glyph, std::uint16_t code) = 0;
};

}  // namespace QelSDK
