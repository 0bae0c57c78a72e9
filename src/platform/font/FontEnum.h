#pragma once
// The font families of a character set, as GDI enumerates them: one call
// of the callback per face, with its full name, its text metric's pitch
// and family and its font type. The faces are fontconfig's Japanese faces
// (the only character set the game asks for is Shift-JIS).
//
// Typical use:
//   LOGFONTA want{};  want.lfCharSet = SHIFTJIS_CHARSET;  // any face
//   EnumFontFamiliesExA(dc, want, [&](const ENUMLOGFONTEXA& font, const NEWTEXTMETRICA& metric,
//                                     std::uint32_t type) { ...; return 1; }, 0);

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/font/Font.h"

namespace platform {

inline constexpr std::uint32_t DEFAULT_CHARSET = 1;
// Font types of the enumeration.
inline constexpr std::uint32_t RASTER_FONTTYPE = 0x0001;
inline constexpr std::uint32_t TRUETYPE_FONTTYPE = 0x0004;
// The pitch bit of tmPitchAndFamily: set for a proportional (variable
// pitch) face, clear for a fixed-pitch one, as GDI has it.
inline constexpr std::uint8_t TMPF_FIXED_PITCH = 0x01;
inline constexpr std::size_t LF_FACESIZE = 32;
inline constexpr std::size_t LF_FULLFACESIZE = 64;

// What to enumerate: the character set (Shift-JIS or the default set) and
// a face name, empty for every face.
struct LOGFONTA {
    std::uint32_t lfCharSet = DEFAULT_CHARSET;
    char lfFaceName[LF_FACESIZE] = {};
};

// One face: its full name, CP932, NUL-terminated.
struct ENUMLOGFONTEXA {
    char elfFullName[LF_FULLFACESIZE] = {};
};

struct NEWTEXTMETRICA {
    std::uint8_t tmPitchAndFamily = 0;
};

// Answers non-zero to go on, 0 to stop the enumeration.
using FONTENUMPROCA = std::function<int(const ENUMLOGFONTEXA& font, const NEWTEXTMETRICA& metric,
                                        std::uint32_t fontType)>;

// Calls `proc` once for every face of the character set (with the face
// name: every face of that full name), sorted by name, one call per name.
// The full name is the face's Japanese one when it has one; a name CP932
// cannot hold is left out, a longer one is cut at a character boundary.
// TrueType and CFF outlines are TRUETYPE_FONTTYPE, bitmap faces
// RASTER_FONTTYPE. The context only says where the text would go: every
// context here shows the same faces. Answers the last value of `proc`, or
// 1 when it was never called. Flags are GDI's reserved 0.
int EnumFontFamiliesExA(HDC dc, const LOGFONTA& logfont, const FONTENUMPROCA& proc,
                        std::uint32_t flags);

// The full name (CP932) of the face that stands in for a system face name
// here ("ＭＳ ゴシック" is listed as "IPAゴシック"); empty when the name is
// no such alias.
std::string GetFaceAliasFullName(const std::string& cp932Face);

// Test seam: while set, the enumeration lists these faces (in this order,
// without filtering or sorting) instead of fontconfig's. Null removes it.
struct FontFamilyRecord {
    std::string fullName;  // CP932
    std::uint32_t fontType = TRUETYPE_FONTTYPE;
    std::uint8_t pitchAndFamily = 0;
};
void SetFontFamilyHook(std::shared_ptr<const std::vector<FontFamilyRecord>> faces);

}  // namespace platform
