#pragma once
// The driver's set of fonts: fonts by face name, or by number (0 and 9999
// the first face, 1 the first face in one-bit glyphs). Every call makes a
// new font.

#include <memory>
#include <string>

#include "QelSDK/Graphic/QelFont.h"

namespace QelSDK {

class IFontSet {
public:
    virtual ~IFontSet() = default;
    // An anti-aliased font of the face (Shift-JIS name) and cell.
    virtual std::shared_ptr<IFont> CreateFont(const std::string& faceName, int width,
                                              int height) = 0;
    virtual std::shared_ptr<IFont> GetFont(int number, int width, int height) = 0;
    virtual int GetFontCount() = 0;
    virtual std::string GetFontName(int number) = 0;
};

}  // namespace QelSDK
