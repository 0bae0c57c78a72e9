// The platform's GDI fonts over the installed IPA faces.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FontFixtures.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "platform/font/Font.h"

using namespace platform;
using fonttest::Identity;
using fonttest::MakeGdiFont;

namespace {

// A font selected into a context of its own for the length of a test.
class SelectedFont {
public:
    // The font is not checked here, so a test that depends on it asserts Font() first. The
    // context's own font is remembered, as the destructor has to put it back.
    SelectedFont(const char* face, int width, int height)
        : font_(MakeGdiFont(face, width, height)), dc_(CreateCompatibleDC(HDC{})) {
        previous_ = SelectObject(dc_, font_);
    }
    // The order matters: the context gets its earlier font back first, so that the font is no
    // longer selected anywhere when it is deleted.
    ~SelectedFont() {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(font_);
    }
    HDC Dc() const { return dc_; }
    HFONT Font() const { return font_; }

    TEXTMETRICA Metrics() const {
        TEXTMETRICA tm{};
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(GetTextMetricsA(dc_, &tm));
        return tm;
    }

    // The glyph's bytes in `format`; `size` is what the first call answered.
    std::vector<std::uint8_t> Glyph(std::uint32_t code, std::uint32_t format, GLYPHMETRICS& gm,
                                    std::uint32_t& size) const {
        const MAT2 mat = Identity();
        // The first call passes no buffer and only asks for the size; the second fetches the bytes
        // and must answer the same size.
        size = GetGlyphOutlineA(dc_, code, format, &gm, 0, nullptr, &mat);
        // A blank glyph and an error both give an empty vector. The caller tells them apart by
        // size, which is 0 for the one and GDI_ERROR for the other.
        if (size == 0 || size == GDI_ERROR) return {};
        // The filler 0xCD makes a byte the call leaves unwritten show up: as 205 it is above the
        // highest gray level, 64, and it is not the 0 expected of padding.
        std::vector<std::uint8_t> bytes(size, 0xCD);
        EXPECT_EQ(GetGlyphOutlineA(dc_, code, format, &gm, size, bytes.data(), &mat), size);
        return bytes;
    }

private:
    HFONT font_;
    HDC dc_;
    HFONT previous_;
};

struct MetricsCase {
    const char* face;
    int height;
    int ascent;
    int internalLeading;
};

// The cell is winAscent + winDescent (IPAGothic 1802 + 401, IPAMincho
// 1802 + 455, both 2048 units to the em): the em is height x 2048 / cell
// and the internal leading what is left of the height.
TEST(PlatformFontMetrics, CellHeightHoldsTheInternalLeading) {
    // For Gothic at 24 the cell is 2203 units: the em is 24 x 2048 / 2203 = 22.3, so 22, which
    // leaves 2 of leading, and the ascent is 24 x 1802 / 2203 = 19.6, so 20. Mincho's cell of 2257
    // units gives 19.2, so 19. Values round to the nearest pixel.
    const MetricsCase cases[] = {
        {"ＭＳ ゴシック", 24, 20, 2}, {"ＭＳ ゴシック", 14, 11, 1}, {"ＭＳ ゴシック", 32, 26, 2},
        {"ＭＳ ゴシック", 10, 8, 1},  {"ＭＳ 明朝", 24, 19, 2},
    };
    for (const MetricsCase& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
        SelectedFont font(c.face, c.height / 2, c.height);
        ASSERT_TRUE(font.Font());
        const TEXTMETRICA tm = font.Metrics();
        EXPECT_EQ(tm.tmHeight, c.height);
        EXPECT_EQ(tm.tmAscent, c.ascent);
        // The descent is what the ascent leaves, not a value rounded by itself, so the two add up
        // to the height.
        EXPECT_EQ(tm.tmDescent, c.height - c.ascent);
        EXPECT_EQ(tm.tmInternalLeading, c.internalLeading);
    }
}

TEST(PlatformFontMetrics, NegativeHeightIsTheEmSquare) {
    // The negative height asks for an em of 22 instead of a cell. The cell then follows the other
    // way round: 22 x 2203 / 2048 = 23.7, so 24, with 2 of internal leading.
    HFONT font = CreateFontA(-22, 11, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                             PROOF_QUALITY, FF_MODERN | FIXED_PITCH, SJIS("ＭＳ ゴシック"));
    HDC dc = CreateCompatibleDC(HDC{});
    HFONT old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 24);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 22);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
}

// GDI never refuses a face: an unknown name, or none, takes the closest.
TEST(PlatformFontFaces, AnyNameGivesAFont) {
    for (const char* face : {"NoSuchFaceAnywhere", "", "ＭＳ Ｐゴシック"}) {
        SCOPED_TRACE(face);
        SelectedFont font(face, 8, 16);
        ASSERT_TRUE(font.Font());
        // Whichever face is substituted, the height asked for must hold.
        EXPECT_EQ(font.Metrics().tmHeight, 16);
        GLYPHMETRICS gm{};
        std::uint32_t size = 0;
        font.Glyph('A', GGO_GRAY8_BITMAP, gm, size);
        EXPECT_GT(size, 0u);
        // GDI_ERROR is a large unsigned value and would pass the check above, so it has to be
        // ruled out separately.
        EXPECT_NE(size, GDI_ERROR);
    }
}

TEST(PlatformFontFaces, GothicAndMinchoAreDifferentFaces) {
    SelectedFont gothic("ＭＳ ゴシック", 12, 24);
    SelectedFont mincho("ＭＳ 明朝", 12, 24);
    GLYPHMETRICS g1{}, g2{};
    std::uint32_t s1 = 0, s2 = 0;
    const auto a = gothic.Glyph(0x82A0, GGO_GRAY8_BITMAP, g1, s1);
    const auto b = mincho.Glyph(0x82A0, GGO_GRAY8_BITMAP, g2, s2);
    // Both must have bytes before they are compared: one empty result would differ from the other
    // and let the test pass without two drawn glyphs.
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
}

TEST(PlatformFontFaces, OversizedCellIsRefused) {
    // The height alone is too large here and the width alone in the next line, so each is limited
    // on its own.
    EXPECT_FALSE(MakeGdiFont("ＭＳ ゴシック", 8, 5000));
    EXPECT_FALSE(MakeGdiFont("ＭＳ ゴシック", 5000, 16));
}

// The width is the half-width cell: a half-width letter advances by it, a
// full-width character by twice it, whatever the height.
TEST(PlatformFontGlyphs, WidthIsTheHalfWidthCell) {
    struct Case {
        int width, height;
    };
    // The first four sizes are twice as high as wide. 20 x 20 breaks that pattern: the letter must
    // still advance by 20 and the full-width character by 40, which rules out a width taken from
    // the height.
    for (Case c : {Case{12, 24}, Case{7, 14}, Case{16, 32}, Case{5, 10}, Case{20, 20}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SelectedFont font("ＭＳ ゴシック", c.width, c.height);
        GLYPHMETRICS gm{};
        std::uint32_t size = 0;
        font.Glyph('A', GGO_GRAY8_BITMAP, gm, size);
        EXPECT_EQ(gm.gmCellIncX, c.width);
        // The ink may be one pixel wider than the advance.
        EXPECT_LE(static_cast<int>(gm.gmBlackBoxX), c.width + 1);
        font.Glyph(0x82A0, GGO_GRAY8_BITMAP, gm, size);
        EXPECT_EQ(gm.gmCellIncX, 2 * c.width);
        EXPECT_LE(static_cast<int>(gm.gmBlackBoxY), c.height);
    }
}

TEST(PlatformFontGlyphs, GrayRowsArePaddedToFourBytesAndLevelsStopAt64) {
    SelectedFont font("ＭＳ ゴシック", 12, 24);
    GLYPHMETRICS gm{};
    std::uint32_t size = 0;
    const auto bytes = font.Glyph(0x82A0, GGO_GRAY8_BITMAP, gm, size);
    ASSERT_FALSE(bytes.empty());
    // Rows round up to a multiple of four bytes: a box 21 wide takes (21 + 3) / 4 * 4 = 24 bytes,
    // one 24 wide stays at 24.
    const std::uint32_t pitch = (gm.gmBlackBoxX + 3) / 4 * 4;
    EXPECT_EQ(size, pitch * gm.gmBlackBoxY);
    int full = 0;
    for (std::uint32_t y = 0; y < gm.gmBlackBoxY; ++y) {
        // The loop runs over the whole pitch, not just the black box, so that the padding is
        // checked too.
        for (std::uint32_t x = 0; x < pitch; ++x) {
            const std::uint8_t level = bytes[y * pitch + x];
            EXPECT_LE(level, 64);
            if (x >= gm.gmBlackBoxX) {
                EXPECT_EQ(level, 0) << "padding at " << x << "," << y;
            }
            full += level == 64;
        }
    }
    // At least one pixel is fully covered, so the scale really reaches 64 and does not stop short
    // of it.
    EXPECT_GT(full, 0);
    // The glyph stands on the base line inside the em square.
    EXPECT_GT(gm.gmptGlyphOrigin.y, 0);
    EXPECT_LE(gm.gmptGlyphOrigin.y, font.Metrics().tmAscent);
}

TEST(PlatformFontGlyphs, OneBitRowsArePaddedTo32BitsMostSignificantFirst) {
    SelectedFont font("ＭＳ ゴシック", 12, 24);
    GLYPHMETRICS gray{}, mono{};
    std::uint32_t graySize = 0, monoSize = 0;
    const auto g = font.Glyph('l', GGO_GRAY8_BITMAP, gray, graySize);
    const auto m = font.Glyph('l', GGO_BITMAP, mono, monoSize);
    ASSERT_FALSE(m.empty());
    // The pitch is in bytes although the rounding is to 32 bits: a box 3 wide takes (3 + 31) / 32
    // * 4 = 4 bytes.
    const std::uint32_t pitch = (mono.gmBlackBoxX + 31) / 32 * 4;
    EXPECT_EQ(monoSize, pitch * mono.gmBlackBoxY);
    int set = 0;
    for (std::uint32_t y = 0; y < mono.gmBlackBoxY; ++y) {
        for (std::uint32_t x = 0; x < pitch * 8; ++x) {
            // The leftmost pixel is the top bit of the first byte. Pixel 10, for example, is in
            // byte 1 under the mask 0x80 >> 2 = 0x20.
            const bool bit = m[y * pitch + x / 8] & (0x80 >> (x % 8));
            if (x >= mono.gmBlackBoxX) {
                EXPECT_FALSE(bit) << "padding at " << x << "," << y;
            }
            set += bit;
        }
    }
    EXPECT_GT(set, 0);
    // A narrow upright stroke: every row of the black box has a set pixel
    // in its first byte (the glyph is at most a few pixels wide).
    EXPECT_LE(mono.gmBlackBoxX, 8u);
    for (std::uint32_t y = 0; y < mono.gmBlackBoxY; ++y) EXPECT_NE(m[y * pitch], 0) << y;
    EXPECT_FALSE(g.empty());
}

TEST(PlatformFontGlyphs, BlankGlyphsHaveSizeZero) {
    SelectedFont font("ＭＳ ゴシック", 12, 24);
    // These are the half-width and the full-width space. Having nothing to draw is no error, so
    // the answer is 0 and not GDI_ERROR.
    for (std::uint32_t code : {0x20u, 0x8140u}) {
        for (std::uint32_t format : {GGO_GRAY8_BITMAP, GGO_BITMAP}) {
            GLYPHMETRICS gm{};
            // Starts at 1 so that the 0 expected below can only come from the call.
            std::uint32_t size = 1;
            font.Glyph(code, format, gm, size);
            EXPECT_EQ(size, 0u) << std::hex << code;
        }
    }
}

TEST(PlatformFontGlyphs, ErrorsAnswerGdiError) {
    SelectedFont font("ＭＳ ゴシック", 12, 24);
    const MAT2 mat = Identity();
    GLYPHMETRICS gm{};
    struct Case {
        const char* what;
        std::uint32_t code;
        std::uint32_t format;
    };
    // The codes must be refused whole, not cut down to something drawable: 0x182A0 has the valid
    // 0x82A0 in its low 16 bits, and 0x4142 consists of two bytes that are letters on their own.
    const Case cases[] = {
        {"unassigned double-byte code", 0x8540, GGO_GRAY8_BITMAP},
        {"bad trail byte", 0x8220, GGO_GRAY8_BITMAP},
        {"a lead byte alone", 0x0081, GGO_BITMAP},
        {"a byte CP932 lacks", 0x00A0, GGO_GRAY8_BITMAP},
        {"two single-byte characters", 0x4142, GGO_GRAY8_BITMAP},
        {"beyond 16 bits", 0x182A0, GGO_GRAY8_BITMAP},
        {"a format not offered", 'A', 2},
    };
    for (const Case& c : cases) {
        // Only the size is asked for, so an error must already show in the first of the usual two
        // calls.
        EXPECT_EQ(GetGlyphOutlineA(font.Dc(), c.code, c.format, &gm, 0, nullptr, &mat), GDI_ERROR)
            << c.what;
    }
    EXPECT_EQ(GetGlyphOutlineA(font.Dc(), 'A', GGO_GRAY8_BITMAP, &gm, 0, nullptr, nullptr),
              GDI_ERROR)
        << "no matrix";
    const std::uint32_t size =
        GetGlyphOutlineA(font.Dc(), 'A', GGO_GRAY8_BITMAP, &gm, 0, nullptr, &mat);
    ASSERT_GT(size, 1u);
    // One byte short is enough to be refused; the glyph is not cut to fit the buffer.
    std::vector<std::uint8_t> small(size - 1);
    EXPECT_EQ(GetGlyphOutlineA(font.Dc(), 'A', GGO_GRAY8_BITMAP, &gm, size - 1, small.data(), &mat),
              GDI_ERROR)
        << "buffer too small";
}

// The horizontal bar 0x815C is U+2015, a glyph of its own in the face.
TEST(PlatformFontGlyphs, HorizontalBarIsDrawn) {
    SelectedFont font("ＭＳ ゴシック", 12, 24);
    GLYPHMETRICS gm{};
    std::uint32_t size = 0;
    font.Glyph(0x815C, GGO_GRAY8_BITMAP, gm, size);
    ASSERT_NE(size, GDI_ERROR);
    EXPECT_GT(size, 0u);
    // Wider than high, so it is a horizontal stroke that was drawn.
    EXPECT_GT(gm.gmBlackBoxX, gm.gmBlackBoxY);
}

// Handles are never reused, and a stale one fails instead of reaching
// another object.
TEST(PlatformFontHandles, StaleHandlesFail) {
    HFONT font = MakeGdiFont("ＭＳ ゴシック", 8, 16);
    ASSERT_TRUE(font);
    HDC dc = CreateCompatibleDC(HDC{});
    ASSERT_TRUE(dc);
    const HFONT stock = SelectObject(dc, font);
    EXPECT_TRUE(stock);
    // Selecting answers the font that was in the context before. This also frees the font from the
    // context, so the deletion below acts on one that is selected nowhere.
    EXPECT_EQ(SelectObject(dc, stock), font);

    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font));
    // The failed selection answers a null handle, where a successful one gives the previous font.
    EXPECT_FALSE(SelectObject(dc, font));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    TEXTMETRICA tm{};
    EXPECT_FALSE(GetTextMetricsA(dc, &tm));
    const MAT2 mat = Identity();
    GLYPHMETRICS gm{};
    EXPECT_EQ(GetGlyphOutlineA(dc, 'A', GGO_BITMAP, &gm, 0, nullptr, &mat), GDI_ERROR);
    // A number that was never given out as a handle fails like a stale one.
    EXPECT_FALSE(CreateCompatibleDC(HDC{12345}));
}

// A font deleted while selected lives on in the context until it is
// replaced there.
TEST(PlatformFontHandles, DeletedFontLivesWhileSelected) {
    HFONT font = MakeGdiFont("ＭＳ ゴシック", 12, 24);
    HDC dc = CreateCompatibleDC(HDC{});
    const HFONT stock = SelectObject(dc, font);
    EXPECT_TRUE(DeleteObject(font));
    TEXTMETRICA tm{};
    // The handle is already deleted, yet the context still measures with its font of height 24.
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 24);
    SelectObject(dc, stock);
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    // The context is back on its default font, whose height is 16, so nothing of the deleted font
    // remains in use.
    EXPECT_EQ(tm.tmHeight, 16);
    DeleteDC(dc);
}

TEST(PlatformFontHandles, DefaultFontOfAContextDraws) {
    HDC dc = CreateCompatibleDC(HDC{});
    TEXTMETRICA tm{};
    // No font has been selected, so both the metrics and the glyph come from the one a new context
    // starts with.
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    const MAT2 mat = Identity();
    GLYPHMETRICS gm{};
    const std::uint32_t size =
        GetGlyphOutlineA(dc, 0x82A0, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &mat);
    EXPECT_GT(size, 0u);
    EXPECT_NE(size, GDI_ERROR);
    DeleteDC(dc);
}

}  // namespace
