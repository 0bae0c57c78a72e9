#pragma once
// The font factory a video-card driver owns (IVideoCardDriver::GetFontSet):
// fonts by face name, or by one of a few fixed font numbers. Nothing is
// cached: every call makes a new font.
//
// Typical use:
//   auto message = driver->GetFontSet()->CreateFont(faceName, 12, 24);
//   auto small = driver->GetFontSet()->GetFont(0, 7, 14);

#include <memory>
#include <string>

#include "QelSDK/Graphic/QelFont.h"

namespace QelSDK {

class IFontSet {
public:
    virtual ~IFontSet() = default;
    // An anti-aliased font of the face (Shift-JIS) and size.
    virtual std::shared_ptr<IFont> CreateFont(const std::string& faceName, int width,
                                              int height) = 0;
    // A font of a numbered kind (0 gray, 1 one-bit, 9999 one-bit of the
    // system gothic face); any other number is reported and taken as 0.
    virtual std::shared_ptr<IFont> GetFont(int number, int width, int height) = 0;
    // The names of the numbered faces.
    virtual int GetFontCount() = 0;
    virtual std::string GetFontName(int number) = 0;
};

}  // namespace QelSDK
