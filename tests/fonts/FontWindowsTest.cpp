// GDI fonts and the font set: cells, gray tables, one-bit glyphs and the
// placement of a glyph in its cell, over a glyph source the test controls
// and over the real IPA faces.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FontFixtures.h"
#include "LogCapture.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/Windows/QelFontSetWindows.h"
#include "QelSDK/Graphic/Windows/QelFontWindows.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;
using fonttest::FakeGlyphSource;
using qeltest::MessageBoxAnswer;

namespace {

// The cell as rows of alpha values; fails the test when a colour byte is
// not 0.
std::vector<std::vector<int>> Alphas(ISurfaceBuffer& cell) {
    // The lock fills `info` and holds the surface until the function returns, so the line pointers
    // stay valid throughout. If the lock gives no info, the result has no rows.
    std::shared_ptr<ISurfaceBufferInfo> info;
    CSurfaceBufferLock lock(&cell, info);
    std::vector<std::vector<int>> rows;
    if (!info) return rows;
    for (int y = 0; y < cell.GetHeight(); ++y) {
        const std::uint8_t* line = info->GetLine(y);
        std::vector<int> row;
        for (int x = 0; x < cell.GetWidth(); ++x) {
            // The OR is 0 only when all three colour bytes are 0. A pixel takes four bytes, with
            // alpha in the last.
            EXPECT_EQ(line[x * 4] | line[x * 4 + 1] | line[x * 4 + 2], 0) << x << "," << y;
            row.push_back(line[x * 4 + 3]);
        }
        rows.push_back(row);
    }
    return rows;
}

// Starts from an empty pointer, so a returned cell was made by this call. EXPECT is used because a
// fatal assertion cannot stand in a function that returns a value.
std::shared_ptr<ISurfaceBuffer> Rasterize(IFont& font, std::uint16_t code) {
    std::shared_ptr<ISurfaceBuffer> cell;
    EXPECT_EQ(font.Rasterize(cell, code), 0);
    return cell;
}

// The fake source stands in for the face; ascent = cell height and no
// internal leading unless a test says otherwise, so a glyph whose origin y
// is the height starts on the cell's top row.
class FakeFontTest : public ::testing::Test {
protected:
    // Each test gets a new fixture, so the fake source is installed before the test makes its
    // fonts and is removed afterwards, along with its glyphs.
    FakeGlyphSource source;
};

// The gray level of one pixel, from 0 to 64 in GDI's 65-level format, and the alpha it must become
// at this font width.
struct GrayCase {
    int width;
    std::uint8_t level;
    int alpha;
};

// Width 8 or less lifts every level by 32; wider fonts take 4 x level,
// with 64 as full.
TEST_F(FakeFontTest, GrayLevelsBecomeAlphaByTheFontsWidth) {
    // At width 7 level 1 gives 4 + 32 = 36, level 55 gives 220 + 32 = 252, and level 56 would give
    // 256 and is held at 255. Level 0 gets no lift, or the whole black box would show as a faint
    // block. At width 12 level 60 gives 240 and 63 gives 252. A level beyond 64, such as 200, is
    // full too.
    const GrayCase cases[] = {
        {7, 0, 0},     {7, 1, 36},   {7, 55, 252}, {7, 56, 255},   {7, 60, 255},  {7, 64, 255},
        {8, 1, 36},    {8, 32, 160}, {9, 1, 4},    {12, 1, 4},     {12, 60, 240}, {12, 63, 252},
        {12, 64, 255}, {12, 0, 0},   {5, 2, 40},   {16, 200, 255},
    };
    for (const GrayCase& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width) + " level " + std::to_string(c.level));
        // The font is 2 * width high and the glyph's origin is at that height, so the single pixel
        // lands in row 0, column 0. The pixel to its right must stay 0.
        source.Solid('A', 1, 1, 0, 2 * c.width, c.level);
        CFontWindows font(SJIS("ＭＳ ゴシック"), c.width, 2 * c.width, true);
        auto cell = Rasterize(font, 'A');
        auto alphas = Alphas(*cell);
        ASSERT_EQ(cell->GetWidth(), c.width);
        EXPECT_EQ(alphas[0][0], c.alpha);
        EXPECT_EQ(alphas[0][1], 0);
    }
}

TEST_F(FakeFontTest, OneBitGlyphsAreMostSignificantBitFirstAcrossBytes) {
    // A 10-pixel row crosses the first byte: set pixels 0, 7, 8 and 9.
    fonttest::FakeGlyph& g = source.glyphs['B'];
    // Ten one-bit pixels take two bytes, and the source pads each row to four. A reader that took
    // the rows as packed would find the second row in the wrong place.
    g.metrics.gmBlackBoxX = 10;
    g.metrics.gmBlackBoxY = 2;
    g.metrics.gmptGlyphOrigin = {1, 16};
    g.pixels = {1, 0, 0, 0, 0, 0, 0, 1, 1, 1,  //
                0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    CFontWindows font(SJIS("ＭＳ ゴシック"), 12, 16, false);
    auto alphas = Alphas(*Rasterize(font, 'B'));
    // The origin's x of 1 moves everything one column to the right: pixels 0, 7, 8 and 9 land in
    // columns 1, 8, 9 and 10, and pixel 1 of the second row in column 2.
    const std::vector<int> row0 = {0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0};
    const std::vector<int> row1 = {0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(alphas[0], row0);
    EXPECT_EQ(alphas[1], row1);
    for (int y = 2; y < 16; ++y) EXPECT_EQ(alphas[y], std::vector<int>(12, 0)) << y;
}

TEST_F(FakeFontTest, CellIsDoubledForLeadByteCodes) {
    CFontWindows font(SJIS("ＭＳ ゴシック"), 7, 14, true);
    struct Case {
        std::uint16_t code;
        int width;
    };
    // The high byte decides, not the size of the code: 0x9F, 0xE0 and 0xFC are lead bytes at the
    // edges of their ranges and double the cell, while 0xA0 is none, so 0xA0A0 keeps width 7. 0xB1
    // is a single-byte katakana.
    for (Case c : {Case{0x20, 7}, Case{0x41, 7}, Case{0xB1, 7}, Case{0x82A0, 14}, Case{0x9FFC, 14},
                   Case{0xE040, 14}, Case{0xFC40, 14}, Case{0xA0A0, 7}}) {
        auto cell = Rasterize(font, c.code);
        EXPECT_EQ(cell->GetWidth(), c.width) << std::hex << c.code;
        EXPECT_EQ(cell->GetHeight(), 14);
        EXPECT_EQ(cell->GetFormat(), PF_A8R8G8B8);
    }
}

// Where a 2 x 2 glyph of full coverage lands in a 12 x 8 cell (ascent 6,
// internal leading 1: y0 = 5 - origin y), by its origin. Origins outside
// the cell and boxes larger than it keep to the cell.
struct PlacementCase {
    const char* what;
    std::uint16_t code;
    std::uint32_t boxW, boxH;
    int originX, originY;
    // The right and bottom edges are exclusive.
    int left, top, right, bottom;  // the lit part of the cell; empty when left == right
};

// Origin y 3 gives row 6 - 1 - 3 = 2. An origin left of or above the cell moves the glyph to the
// edge uncut: y 9 gives -4, which becomes 0, and both rows show. The lift of 0x815C cuts instead:
// origin y 4 gives row 1, the lift makes it -1, and the first of three rows is lost. With origin y
// 6 the lift takes both rows out.
TEST_F(FakeFontTest, GlyphPlacementIsClampedToTheCell) {
    source.ascent = 6;
    source.internalLeading = 1;
    const PlacementCase cases[] = {
        {"inside", 'A', 2, 2, 3, 3, 3, 2, 5, 4},
        {"origin left of the cell starts at column 0", 'A', 2, 2, -3, 3, 0, 2, 2, 4},
        {"origin right of the cell draws nothing", 'A', 2, 2, 40, 3, 0, 0, 0, 0},
        {"partly right of the cell is cut", 'A', 3, 2, 10, 3, 10, 2, 12, 4},
        {"origin above the cell starts at row 0", 'A', 2, 2, 0, 9, 0, 0, 2, 2},
        {"origin below the cell draws nothing", 'A', 2, 2, 0, -20, 0, 0, 0, 0},
        {"partly below the cell is cut", 'A', 2, 4, 0, -1, 0, 6, 2, 8},
        {"oversized black box fills the cell", 'A', 40, 40, 0, 5, 0, 0, 12, 8},
        {"huge black box", 'A', 5000, 3, 1, 5, 1, 0, 12, 3},
        {"the bar is lifted two rows", 0x815C, 4, 1, 0, 1, 0, 2, 4, 3},
        {"a lift above the cell drops the rows outside", 0x815C, 2, 3, 0, 4, 0, 0, 2, 2},
        {"a lift of a glyph at the top", 0x815C, 2, 2, 0, 6, 0, 0, 0, 0},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the glyph that an earlier case stored under the same code.
        source.Solid(c.code, c.boxW, c.boxH, c.originX, c.originY, 64);
        CFontWindows font(SJIS("ＭＳ ゴシック"), 12, 8, true);
        auto cell = Rasterize(font, c.code);
        const int width = IsDoubleWidthCode(c.code) ? 24 : 12;
        ASSERT_EQ(cell->GetWidth(), width);
        auto alphas = Alphas(*cell);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < width; ++x) {
                // A case with left == right lights no pixel, so the whole cell must be
                // transparent.
                const bool lit = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                EXPECT_EQ(alphas[y][x], lit ? 255 : 0) << x << "," << y;
            }
        }
    }
}

TEST_F(FakeFontTest, FailingOrBlankGlyphLeavesTheCellTransparent) {
    // 'E' fails with GDI_ERROR, while the space has no entry and answers size 0. Both count as
    // success for the caller: Rasterize gives 0 and a full-sized cell, so the text still advances.
    source.glyphs['E'].error = true;  // GDI_ERROR
    CFontWindows font(SJIS("ＭＳ ゴシック"), 8, 16, true);
    for (std::uint16_t code : {std::uint16_t{'E'}, std::uint16_t{' '}}) {
        auto cell = Rasterize(font, code);
        EXPECT_EQ(Alphas(*cell), std::vector<std::vector<int>>(16, std::vector<int>(8, 0)));
    }
}

TEST_F(FakeFontTest, RasterizeReplacesTheHeldSurface) {
    source.Solid('A', 1, 1, 0, 16, 64);
    CFontWindows font(SJIS("ＭＳ ゴシック"), 8, 16, true);
    // This code has no glyph in the source, but its blank cell is still a surface, 16 wide, which
    // is all the test needs to have replaced.
    std::shared_ptr<ISurfaceBuffer> cell = Rasterize(font, 0x82A0);
    std::weak_ptr<ISurfaceBuffer> before = cell;
    EXPECT_EQ(font.Rasterize(cell, 'A'), 0);
    // The old surface is gone as soon as the pointer is replaced: the font keeps no reference and
    // does not draw into the old cell, whose width would be wrong for 'A'.
    EXPECT_TRUE(before.expired());
    EXPECT_EQ(cell->GetWidth(), 8);
}

TEST(FontWindows, FontGdiRefusesIsReportedAndStillDraws) {
    MessageBoxAnswer answer(platform::IDNO);
    CFontWindows font(SJIS("ＭＳ ゴシック"), 8, 5000, true);
    // The constructor reports the refused height and cannot return a failure, so the object exists
    // without a GDI font behind it.
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_NE(answer.LastText().find(SJIS("フォントの作成に失敗しました")), std::string::npos);
    std::shared_ptr<ISurfaceBuffer> cell;
    EXPECT_EQ(font.Rasterize(cell, 'A'), 0);
    // Rasterize reports the absent font once more, yet answers 0 and makes a cell of the requested
    // size. Callers get a cell to place even when the font could not be made.
    EXPECT_EQ(answer.Count(), 2);
    EXPECT_NE(answer.LastText().find(SJIS("フォントが作成されていません")), std::string::npos);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->GetWidth(), 8);
    EXPECT_EQ(cell->GetHeight(), 5000);
}

// Cells no surface takes: width 0, and a width whose double overflows.
TEST(FontWindows, CellNoSurfaceTakesFails) {
    qeltest::LogCapture log;
    MessageBoxAnswer answer(platform::IDNO);
    struct Case {
        int width;
        std::uint16_t code;
    };
    // 0x7FFFFFFF is paired with a two-byte code because only those double the width. 20000 is
    // refused as it stands, without any doubling.
    for (Case c : {Case{0, 'A'}, Case{0x7FFFFFFF, 0x82A0}, Case{20000, 'A'}}) {
        CFontWindows font(SJIS("ＭＳ ゴシック"), c.width, 16, true);
        std::shared_ptr<ISurfaceBuffer> cell;
        EXPECT_EQ(font.Rasterize(cell, c.code), 1) << c.width;
    }
    // One line for each case.
    EXPECT_EQ(log.Lines().size(), 3u);
}

// With the real face: every lit pixel of the cell is the table's alpha of
// the face's own gray level at the placed position; everything else is 0.
struct RealCase {
    // A cell size and a code to draw with the installed face. The widths lie on both sides of 8,
    // where the alpha table changes.
    int width, height;
    std::uint16_t code;
};

TEST(FontWindowsIpa, CellHoldsTheFacesGlyphThroughTheTable) {
    using namespace platform;
    for (RealCase c : {RealCase{7, 14, 0x82A0}, RealCase{12, 24, 0x82A0}, RealCase{12, 24, 'g'},
                       RealCase{16, 32, 0x8CBE}, RealCase{7, 14, 'W'}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " code " +
                     std::to_string(c.code));
        CFontWindows font(SJIS("ＭＳ ゴシック"), c.width, c.height, true);
        auto cell = Rasterize(font, c.code);
        // The comparison with 0xFF is enough here because the two-byte codes in the list all start
        // with a lead byte.
        const int cellWidth = c.code > 0xFF ? 2 * c.width : c.width;
        ASSERT_EQ(cell->GetWidth(), cellWidth);
        ASSERT_EQ(cell->GetHeight(), c.height);
        auto alphas = Alphas(*cell);

        // The same face and size are opened directly through GDI, so the expected pixels come from
        // the face itself and not from the class under test.
        HFONT gdi = fonttest::MakeGdiFont("ＭＳ ゴシック", c.width, c.height);
        HDC dc = CreateCompatibleDC(HDC{});
        HFONT old = SelectObject(dc, gdi);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        const MAT2 mat = fonttest::Identity();
        GLYPHMETRICS gm{};
        // A call without a buffer only asks for the size in bytes; the second call below fills a
        // buffer of that size.
        const std::uint32_t size =
            GetGlyphOutlineA(dc, c.code, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &mat);
        ASSERT_GT(size, 0u);
        std::vector<std::uint8_t> levels(size);
        GetGlyphOutlineA(dc, c.code, GGO_GRAY8_BITMAP, &gm, size, levels.data(), &mat);
        // The first font goes back into the context before the deletions, since GDI does not
        // delete an object that is still selected.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(gdi);

        // Rows of the gray bitmap are padded to four bytes: a box 13 wide has rows of 16.
        const int pitch = (gm.gmBlackBoxX + 3) / 4 * 4;
        // The placement rule of the cell, worked out independently: an origin left of or above the
        // cell starts at 0. None of these codes is 0x815C, so no lift is needed.
        const int x0 = std::max(0, gm.gmptGlyphOrigin.x);
        const int y0 = std::max(0, tm.tmAscent - tm.tmInternalLeading - gm.gmptGlyphOrigin.y);
        int lit = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < cellWidth; ++x) {
                // The position inside the black box. Outside it the cell must be 0, and reading
                // `levels` there would take a wrong row or leave the buffer.
                const int gx = x - x0, gy = y - y0;
                int expected = 0;
                if (gx >= 0 && gy >= 0 && gx < static_cast<int>(gm.gmBlackBoxX) &&
                    gy < static_cast<int>(gm.gmBlackBoxY)) {
                    expected = GrayLevelToAlpha(levels[gy * pitch + gx], c.width);
                }
                EXPECT_EQ(alphas[y][x], expected) << x << "," << y;
                lit += alphas[y][x] != 0;
            }
        }
        // Keeps the test from passing on a face that draws nothing, where each pixel would match
        // as 0.
        EXPECT_GT(lit, 4);
    }
}

TEST(FontWindowsIpa, SpaceIsTransparentAndOneBitGlyphsAreFull) {
    CFontWindows gray(SJIS("ＭＳ ゴシック"), 12, 24, true);
    EXPECT_EQ(Alphas(*Rasterize(gray, ' ')),
              std::vector<std::vector<int>>(24, std::vector<int>(12, 0)));
    CFontWindows mono(SJIS("ＭＳ ゴシック"), 12, 24, false);
    int lit = 0;
    for (const auto& row : Alphas(*Rasterize(mono, 0x82A0))) {
        for (int a : row) {
            // One-bit glyphs bypass the gray table, so no alpha between 0 and 255 may appear.
            EXPECT_TRUE(a == 0 || a == 255) << a;
            lit += a == 255;
        }
    }
    EXPECT_GT(lit, 20);
}

// Which face and glyph kind each font number gives.
struct NumberCase {
    int number;
    bool antiAliased;
    // Message boxes expected from the one GetFont call.
    int reports;
};

// Numbers 0, 1 and 9999 are known; 1 and 9999 give one-bit glyphs. An unknown number such as 5 or
// -1 is reported once and still yields a usable font, like number 0, so the caller never holds an
// empty pointer here.
TEST(FontSetWindows, FontNumbers) {
    CFontSetWindows set;
    const NumberCase cases[] = {
        {0, true, 0}, {1, false, 0}, {9999, false, 0}, {5, true, 1}, {-1, true, 1}};
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.number);
        // Made anew for each number, so the count starts at 0 every time.
        MessageBoxAnswer answer(platform::IDNO);
        auto font = std::dynamic_pointer_cast<CFontWindows>(set.GetFont(c.number, 7, 14));
        ASSERT_TRUE(font);
        EXPECT_EQ(answer.Count(), c.reports);
        if (c.reports) {
            EXPECT_NE(answer.LastText().find(SJIS("フォントの作成に失敗")), std::string::npos);
        }
        EXPECT_EQ(font->GetFaceName(), SJIS("ＭＳ ゴシック"));
        EXPECT_EQ(font->IsAntiAliased(), c.antiAliased);
        EXPECT_EQ(font->GetWidth(), 7);
        EXPECT_EQ(font->GetHeight(), 14);
    }
}

TEST(FontSetWindows, FaceNamesAndCount) {
    CFontSetWindows set;
    EXPECT_EQ(set.GetFontCount(), 2);
    EXPECT_EQ(set.GetFontName(0), SJIS("ＭＳ ゴシック"));
    // These numbers are not those of GetFont: name 1 is the Mincho face, while GetFont(1) above
    // gives the Gothic face without smoothing.
    EXPECT_EQ(set.GetFontName(1), SJIS("ＭＳ 明朝"));
    // 2 is the first number past the end. Each bad number gives an empty name and one report that
    // contains the number.
    for (int number : {2, -1, 1000}) {
        MessageBoxAnswer answer(platform::IDNO);
        EXPECT_EQ(set.GetFontName(number), "");
        EXPECT_EQ(answer.Count(), 1);
        EXPECT_NE(answer.LastText().find(ToSjis("フォント番号 " + std::to_string(number) +
                                                " 指定された番号のフォントは存在しません")),
                  std::string::npos);
    }
}

TEST(FontSetWindows, EveryCallMakesANewFont) {
    CFontSetWindows set;
    auto a = set.CreateFont(SJIS("ＭＳ 明朝"), 12, 24);
    auto b = set.CreateFont(SJIS("ＭＳ 明朝"), 12, 24);
    ASSERT_TRUE(a && b);
    // Both fonts are held at once, so different addresses really mean two objects; the set does
    // not share one between equal requests.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetFaceName(), SJIS("ＭＳ 明朝"));
    EXPECT_TRUE(std::dynamic_pointer_cast<CFontWindows>(a)->IsAntiAliased());
    // Both temporaries live until the comparison is done, so the second font cannot reuse the
    // address of the first.
    EXPECT_NE(set.GetFont(0, 12, 24), set.GetFont(0, 12, 24));
}

}  // namespace
