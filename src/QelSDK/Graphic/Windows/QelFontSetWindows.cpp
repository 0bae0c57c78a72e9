/*
 * Builds a new font object for each request, by face name or by numbered kind, and keeps no copy,
 * so ownership passes to the caller.
 */
#include "QelSDK/Graphic/Windows/QelFontSetWindows.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/Windows/QelFontWindows.h"

namespace QelSDK {
namespace {

constexpr int kFaceCount = 2;

// The numbered faces, in Shift-JIS.
const char* FaceNameOf(int number) {
    // Index 0 must stay the gothic face: GetFont uses it for kinds 0 and 1 and as its fallback.
    static const char* const names[kFaceCount] = {SJIS("ＭＳ ゴシック"), SJIS("ＭＳ 明朝")};
    return names[number];
}

// The kinds GetFont knows besides 0.
constexpr int kOneBitFont = 1;
constexpr int kOneBitGothic = 9999;

}  // namespace

std::shared_ptr<IFont> CFontSetWindows::CreateFont(const std::string& faceName, int width,
                                                   int height) {
    return std::make_shared<CFontWindows>(faceName, width, height, true);
}

// The number is a kind, not a face index: 1 gives one-bit gothic here, while GetFontName(1) names
// the mincho face.
std::shared_ptr<IFont> CFontSetWindows::GetFont(int number, int width, int height) {
    switch (number) {
        case 0:
            return std::make_shared<CFontWindows>(GetFontName(0), width, height, true);
        case kOneBitFont:
            // Number 1 is the gothic face too, only without gray levels.
            return std::make_shared<CFontWindows>(GetFontName(0), width, height, false);
        case kOneBitGothic:
            return std::make_shared<CFontWindows>(SJIS("ＭＳ ゴシック"), width, height, false);
        default:
            // An unknown kind such as 2 is reported, yet the caller still gets the gray-level
            // gothic font.
            AssertReport(QEL_HERE, true, SJIS("フォントの作成に失敗"));
            return std::make_shared<CFontWindows>(GetFontName(0), width, height, true);
    }
}

int CFontSetWindows::GetFontCount() { return kFaceCount; }

std::string CFontSetWindows::GetFontName(int number) {
    const bool outside = number < 0 || number >= kFaceCount;
    AssertReport(QEL_HERE, outside, SJIS("フォント番号 %d 指定された番号のフォントは存在しません"),
                 number);
    // Must come before FaceNameOf, which indexes unchecked; -1 or 2 yields an empty name.
    if (outside) return std::string();
    return FaceNameOf(number);
}

}  // namespace QelSDK
