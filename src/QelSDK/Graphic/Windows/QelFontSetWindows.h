#pragma once
// The font set of both drivers: GDI fonts by face name or font number. The
// numbered faces are the two Windows system faces "ＭＳ ゴシック" (0) and
// "ＭＳ 明朝" (1).

#include <memory>
#include <string>

#include "QelSDK/Graphic/QelFontSet.h"

namespace QelSDK {

class CFontSetWindows : public IFontSet {
public:
    CFontSetWindows() = default;

    std::shared_ptr<IFont> CreateFont(const std::string& faceName, int width, int height) override;
    std::shared_ptr<IFont> GetFont(int number, int width, int height) override;
    int GetFontCount() override;
    // Reports a number outside the table and answers an empty name for it.
    std::string GetFontName(int number) override;
};

}  // namespace QelSDK
