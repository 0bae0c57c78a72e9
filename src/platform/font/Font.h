#pragma once
// GDI fonts: a font of a face and a cell size, the memory device contexts
// it is selected into, its text metrics and one glyph at a time as a gray
// (65 levels) or one-bit bitmap. Faces are found through fontconfig and
// drawn by FreeType. Face names and character codes are CP932.
//
// Typical use, for one glyph:
//   HFONT font = CreateFontA(24, 12, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, ...,
//                            SJIS("ＭＳ ゴシック"));
//   HDC dc = CreateCompatibleDC(HDC{});
//   HFONT old = SelectObject(dc, font);
//   TEXTMETRICA tm; GetTextMetricsA(dc, &tm);
//   std::uint32_t size = GetGlyphOutlineA(dc, code, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &mat);
//   (size 0: blank; GDI_ERROR: no such character) else fetch it into `size` bytes;
//   SelectObject(dc, old); DeleteDC(dc); ... DeleteObject(font);
//
// Handles are numbers that are never reused, so a stale handle fails
// instead of reaching another object. Every operation may be called from
// any thread; they take one lock between them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Types.h"

namespace platform {

struct HFONT {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(HFONT, HFONT) = default;
};

struct HDC {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(HDC, HDC) = default;
};

// CreateFontA's parameters, with the GDI values.
inline constexpr int FW_NORMAL = 400;
inline constexpr std::uint32_t SHIFTJIS_CHARSET = 128;
inline constexpr std::uint32_t OUT_DEFAULT_PRECIS = 0;
inline constexpr std::uint32_t CLIP_DEFAULT_PRECIS = 0;
inline constexpr std::uint32_t PROOF_QUALITY = 2;
inline constexpr std::uint32_t FIXED_PITCH = 0x01;
inline constexpr std::uint32_t FF_MODERN = 0x30;

// Glyph formats of GetGlyphOutlineA.
inline constexpr std::uint32_t GGO_BITMAP = 1;        // rows of 32-bit groups, MSB first
inline constexpr std::uint32_t GGO_GRAY8_BITMAP = 6;  // a byte per pixel, 0-64, rows of 4 bytes
inline constexpr std::uint32_t GDI_ERROR = 0xFFFFFFFFu;

// A 16.16 fixed-point number as GDI stores it.
struct FIXED {
    std::uint16_t fract;
    std::int16_t value;
};

// The glyph transform; the identity is eM11 = eM22 = {0, 1}, the others 0.
struct MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
};

// Where a glyph's black box lies: its origin is its top-left corner
// relative to the pen on the base line, y growing upward.
struct GLYPHMETRICS {
    std::uint32_t gmBlackBoxX;
    std::uint32_t gmBlackBoxY;
    POINT gmptGlyphOrigin;
    std::int16_t gmCellIncX;
    std::int16_t gmCellIncY;
};

// The cell of a font: tmHeight = tmAscent + tmDescent, and the internal
// leading is the part of the cell above the em square.
struct TEXTMETRICA {
    std::int32_t tmHeight;
    std::int32_t tmAscent;
    std::int32_t tmDescent;
    std::int32_t tmInternalLeading;
};

// A font of the face closest to `faceName`, as GDI never refuses a face:
// "ＭＳ ゴシック" is IPAGothic, "ＭＳ 明朝" IPAMincho, any other name
// fontconfig's best Japanese monospace match. A positive height is the
// cell (internal leading included), a negative one the em square, 0 a
// default; the width is the cell of a half-width character, 0 the face's
// own proportion. Answers a null handle only when no face can be opened.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  std::uint32_t italic, std::uint32_t underline, std::uint32_t strikeOut,
                  std::uint32_t charSet, std::uint32_t outPrecision, std::uint32_t clipPrecision,
                  std::uint32_t quality, std::uint32_t pitchAndFamily, const char* faceName);

// Ends a font. A font still selected into a context lives on until the
// context lets it go. False for a handle that names no font.
bool DeleteObject(HFONT font);

// A memory device context holding a default font (a 16-pixel cell of the
// system's Japanese face). The argument names the context to be compatible
// with; only the screen (a null handle) is known. Null when it cannot be
// made.
HDC CreateCompatibleDC(HDC compatibleWith);
bool DeleteDC(HDC dc);

// Selects `font` into `dc` and answers the font it replaces; null (and
// nothing changes) when either handle is unknown.
HFONT SelectObject(HDC dc, HFONT font);

// The metrics of the context's font. False for an unknown context.
bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);

// One character of the context's font. `code` is a single-byte code or
// lead byte x 256 + trail byte. With no buffer (or size 0) answers the
// bytes the glyph needs, 0 for a blank glyph; with a buffer large enough
// fills it (rows top-down) and answers the same. GDI_ERROR for a code CP932
// cannot read, a format other than the two above, a missing matrix or a
// buffer too small.
std::uint32_t GetGlyphOutlineA(HDC dc, std::uint32_t code, std::uint32_t format,
                               GLYPHMETRICS* metrics, std::uint32_t bufferSize, void* buffer,
                               const MAT2* matrix);

// Test seam: while set, the two queries above answer from the hook instead
// of the face (it is told the cell the context's font was asked for), so a
// test can hand the engine any glyph it likes. Null removes it.
struct FontHook {
    std::function<bool(int height, int width, TEXTMETRICA* metrics)> textMetrics;
    std::function<std::uint32_t(int height, int width, std::uint32_t code, std::uint32_t format,
                                GLYPHMETRICS* metrics, std::uint32_t bufferSize, void* buffer)>
        glyphOutline;
};
void SetFontHook(std::shared_ptr<const FontHook> hook);

}  // namespace platform
