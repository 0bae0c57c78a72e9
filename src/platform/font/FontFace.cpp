/*
 * Opens a scalable font file with FreeType, sizes it to a GDI cell and turns single characters
 * into GDI's one-bit or 65-level bitmaps. Opening derives the cell, em square and text metrics
 * from the face's own units once; each glyph request then sets the transform, loads, renders and
 * repacks into rows padded to four bytes. The FreeType library object is shared by the open faces,
 * and a request overwrites the face's single glyph slot, so calls have to be serialised by the
 * caller.
 */
#include "platform/font/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>
#include <vector>

namespace platform::font {
namespace {

// The FreeType library lives while any face made from it does.
class Library {
public:
    Library() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~Library() {
        if (library_) FT_Done_FreeType(library_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    FT_Library Get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

// The static pointer is weak, so the last face to close also ends the library and the next Open
// starts a new one. After a failed start the next Open can try again.
std::shared_ptr<Library> SharedLibrary() {
    static std::weak_ptr<Library> shared;
    std::shared_ptr<Library> library = shared.lock();
    if (!library) {
        library = std::make_shared<Library>();
        shared = library;
    }
    return library;
}

// Rounds to nearest for a numerator of 0 or more and a positive denominator: 7 / 2 gives (14 + 2)
// / 4 = 4.
int RoundDiv(long long numerator, long long denominator) {
    return static_cast<int>((numerator * 2 + denominator) / (denominator * 2));
}

// The fraction is unsigned and counts upward from the whole part, so -0.5 is value -1 with fract
// 32768.
FT_Fixed ToFixed(FIXED f) { return static_cast<FT_Fixed>(f.value) * 65536 + f.fract; }

// The default cell of a font asked for with height 0.
constexpr int kDefaultHeight = 16;

}  // namespace

struct FontFace::Impl {
    std::shared_ptr<Library> library;
    FT_Face face = nullptr;
    // This body runs before the members are destroyed, so the face is closed while its library
    // still exists.
    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const FaceFile& file, int height, int width) {
    auto impl = std::make_unique<Impl>();
    impl->library = SharedLibrary();
    if (!impl->library->Get()) return nullptr;
    if (FT_New_Face(impl->library->Get(), file.path.c_str(), file.index, &impl->face) != 0) {
        impl->face = nullptr;
        return nullptr;
    }
    FT_Face face = impl->face;
    // Bitmap-only faces are refused here; the em size is a divisor below and must not be 0.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return nullptr;
    const long upem = face->units_per_EM;

    // The cell is the face's Windows ascent plus descent; the em square is
    // the part of it below the internal leading.
    long ascentUnits = 0;
    long descentUnits = 0;
    long averageWidth = 0;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        ascentUnits = os2->usWinAscent;
        descentUnits = os2->usWinDescent;
        averageWidth = os2->xAvgCharWidth;
    }
    if (ascentUnits + descentUnits <= 0) {
        ascentUnits = face->ascender;
        // FreeType's descender is negative below the base line, while the Windows descent is a
        // positive distance.
        descentUnits = -face->descender;
    }
    if (ascentUnits + descentUnits <= 0) {
        ascentUnits = upem;
        descentUnits = 0;
    }
    if (averageWidth <= 0) averageWidth = upem / 2;
    const long cellUnits = ascentUnits + descentUnits;

    // With 1000 units per em and a cell of 1100 units, height 22 gives cell 22 and em 20; height
    // -20 gives the same pair from the other side.
    int cell = height;
    if (height < 0) cell = RoundDiv(static_cast<long long>(-height) * cellUnits, upem);
    if (height == 0) cell = kDefaultHeight;
    if (cell < 1) cell = 1;
    int em = height < 0 ? -height : RoundDiv(static_cast<long long>(cell) * upem, cellUnits);
    // A face whose cell is smaller than its em would otherwise get a negative internal leading.
    if (em > cell) em = cell;
    if (em < 1) em = 1;

    // The half-width cell is the face's average width scaled to `width`.
    FT_F26Dot6 xSize = static_cast<FT_F26Dot6>(em) * 64;
    // Width 12 with an average of 500 in 1000 units asks for a 24-pixel horizontal em, 1536 in
    // 26.6 units. The vertical em is unaffected, so the glyphs are stretched or narrowed.
    if (width > 0)
        xSize = static_cast<FT_F26Dot6>(std::llround(width * 64.0 * upem / averageWidth));
    if (xSize < 1) xSize = 1;
    if (FT_Set_Char_Size(face, xSize, static_cast<FT_F26Dot6>(em) * 64, 72, 72) != 0) {
        return nullptr;
    }

    std::unique_ptr<FontFace> font(new FontFace(std::move(impl)));
    font->metrics_.tmHeight = cell;
    font->metrics_.tmAscent = RoundDiv(static_cast<long long>(cell) * ascentUnits, cellUnits);
    // Taken as the remainder, not rounded separately, so ascent and descent add up to the cell
    // exactly.
    font->metrics_.tmDescent = cell - font->metrics_.tmAscent;
    font->metrics_.tmInternalLeading = cell - em;
    return font;
}

std::uint32_t FontFace::Glyph(char32_t character, std::uint32_t format, GLYPHMETRICS* metrics,
                              std::uint32_t bufferSize, void* buffer, const MAT2& matrix) {
    const bool mono = format == GGO_BITMAP;
    if (!mono && format != GGO_GRAY8_BITMAP) return GDI_ERROR;
    FT_Face face = impl_->face;

    // FT_Matrix lists xx, xy, yx, yy, and GDI's eM21 is the share of y in the new x, so the middle
    // two change places. The face keeps its transform between calls, hence the setting on each
    // request.
    FT_Matrix transform{ToFixed(matrix.eM11), ToFixed(matrix.eM21), ToFixed(matrix.eM12),
                        ToFixed(matrix.eM22)};
    FT_Set_Transform(face, &transform, nullptr);
    // A character the face lacks gives index 0, so its missing-glyph shape is drawn and no error
    // is reported.
    const FT_UInt index = FT_Get_Char_Index(face, character);
    const FT_Int32 load = mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    if (FT_Load_Glyph(face, index, load) != 0) return GDI_ERROR;
    FT_GlyphSlot slot = face->glyph;
    // An outline with no contours is blank; the one-bit renderer would
    // still hand out a pixel for it.
    const bool blank = slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_contours <= 0;
    // Loading may return an embedded bitmap, which needs no rendering and can be one-bit even when
    // gray was asked for.
    if (!blank && slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) {
        return GDI_ERROR;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (!blank && bitmap.pixel_mode != FT_PIXEL_MODE_MONO &&
        bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return GDI_ERROR;
    }

    GLYPHMETRICS gm{};
    gm.gmptGlyphOrigin = {slot->bitmap_left, slot->bitmap_top};
    gm.gmCellIncX = static_cast<std::int16_t>((slot->advance.x + 32) >> 6);
    gm.gmCellIncY = static_cast<std::int16_t>((slot->advance.y + 32) >> 6);
    const std::uint32_t columns = blank ? 0 : bitmap.width;
    const std::uint32_t rows = blank ? 0 : bitmap.rows;
    // A blank glyph still reports its advance, so a space moves the pen.
    if (columns == 0 || rows == 0) {
        if (metrics) *metrics = gm;
        return 0;
    }
    gm.gmBlackBoxX = columns;
    gm.gmBlackBoxY = rows;
    if (metrics) *metrics = gm;

    // 33 one-bit columns take 8 bytes a row; 13 gray columns take 16.
    const std::uint32_t pitch = mono ? (columns + 31) / 32 * 4 : (columns + 3) / 4 * 4;
    const std::uint64_t size = static_cast<std::uint64_t>(pitch) * rows;
    if (size >= GDI_ERROR) return GDI_ERROR;
    if (!buffer || bufferSize == 0) return static_cast<std::uint32_t>(size);
    if (bufferSize < size) return GDI_ERROR;

    auto* out = static_cast<std::uint8_t*>(buffer);
    // Clears the row padding, and the one-bit path only ever sets bits.
    std::memset(out, 0, size);
    for (std::uint32_t y = 0; y < rows; ++y) {
        // A negative pitch stores the rows bottom-up.
        const std::uint32_t stored = bitmap.pitch < 0 ? rows - 1 - y : y;
        const unsigned char* in =
            bitmap.buffer + static_cast<std::ptrdiff_t>(stored) * std::abs(bitmap.pitch);
        std::uint8_t* row = out + static_cast<std::size_t>(y) * pitch;
        for (std::uint32_t x = 0; x < columns; ++x) {
            // Coverage as 0 to 255, whichever the face gave.
            unsigned coverage = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                coverage = (in[x >> 3] & (0x80u >> (x & 7))) ? 255 : 0;
            } else {
                const unsigned levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
                coverage = in[x] * 255u / levels;
            }
            if (mono) {
                if (coverage >= 128) row[x >> 3] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
            } else {
                // Rounds 255 to 64 and 128 to 32.
                row[x] = static_cast<std::uint8_t>((coverage * 64 + 127) / 255);
            }
        }
    }
    return static_cast<std::uint32_t>(size);
}

}  // namespace platform::font
