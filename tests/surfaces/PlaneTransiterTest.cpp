/*
 * Runs CPlaneTransiter's Transit and Fill on small surfaces and compares the resulting bytes,
 * covering format conversion, nearest-pixel stretching, clipping and the cases that report instead
 * of writing. Many tests first fill the destination with a marker value, so that a stray or
 * missing write shows up as well as a wrong one. Colours are bytes in the order blue, green, red,
 * alpha, and 16-bit pixels are stored low byte first. Where a report is expected or ruled out,
 * message boxes are answered automatically and counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelPlaneTransiter.h"
#include "QelTestSupport.h"
#include "SurfaceFixtures.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;
using surfacetest::Bytes;
using surfacetest::MakeSurface;
using surfacetest::ReadAll;
using surfacetest::WriteAll;

namespace {

// Converts one pixel through Transit; the destination starts as `before`.
Bytes Convert(PIXELFORMAT from, const Bytes& pixel, PIXELFORMAT to, const Bytes& before) {
    auto src = MakeSurface(from, 1, 1);
    auto dst = MakeSurface(to, 1, 1);
    WriteAll(*src, pixel);
    // The old contents matter: conversions into X1R5G5B5 from another format keep the
    // destination's bit 15, so a case must be able to set it beforehand.
    WriteAll(*dst, before);
    EXPECT_EQ(CPlaneTransiter::Transit(dst.get(), nullptr, src.get(), nullptr), 0);
    return ReadAll(*dst);
}

// One 16-bit pixel as its two bytes, so Word(0xF800) is {0x00, 0xF8}.
Bytes Word(unsigned v) { return surfacetest::Words({v}); }

// One conversion of a single pixel: before is what the destination holds ahead of the call,
// expected what it holds afterwards, and what names the case when it fails.
struct ConvertCase {
    const char* what;
    PIXELFORMAT from;
    Bytes pixel;
    PIXELFORMAT to;
    Bytes before;
    Bytes expected;
};

// Widening repeats a channel's top bits in its new low bits: 5-bit 16 becomes (16 << 3) | (16 >>
// 2) = 132, and 4-bit 15 becomes 15 * 17 = 255. Narrowing cuts low bits without rounding, so 0xF7
// becomes 15 in four bits. One-bit alpha is the top bit of the wider alpha, which puts the limit
// at 128, or at 8 for a 4-bit source.
TEST(TransitConversion, WidenAndNarrowTable) {
    const Bytes z4 = {0, 0, 0, 0};
    // The 565 cases use 0xFD55, which is red 31, green 0x2A and blue 0x15. In five bits the green
    // becomes 0x15, giving 0x7EB5, or 0xFEB5 when the destination's bit 15 was set. The other way,
    // green 0x11 becomes (0x11 << 1) | (0x11 >> 4) = 0x23.
    const ConvertCase cases[] = {
        {"alpha 127 clears A1", PF_A8R8G8B8, {0, 0, 0, 127}, PF_A1R5G5B5, Word(0), Word(0x0000)},
        {"alpha 128 sets A1", PF_A8R8G8B8, {0, 0, 0, 128}, PF_A1R5G5B5, Word(0), Word(0x8000)},
        {"A1 clear widens to alpha 0", PF_A1R5G5B5, Word(0), PF_A8R8G8B8, z4, {0, 0, 0, 0}},
        {"X1 widens to alpha 255", PF_X1R5G5B5, Word(0x8000), PF_A8R8G8B8, z4, {0, 0, 0, 255}},
        {"4-bit times 17", PF_A4R4G4B4, Word(0xF0F0), PF_A8R8G8B8, z4, {0, 255, 0, 255}},
        {"4-bit fields", PF_A4R4G4B4, Word(0x1234), PF_A8R8G8B8, z4, {0x44, 0x33, 0x22, 0x11}},
        {"5-bit blue 1", PF_X1R5G5B5, Word(1), PF_A8R8G8B8, z4, {8, 0, 0, 255}},
        {"5-bit blue 16", PF_A1R5G5B5, Word(16), PF_A8R8G8B8, z4, {132, 0, 0, 0}},
        {"5-bit blue 31", PF_X1R5G5B5, Word(31), PF_A8R8G8B8, z4, {255, 0, 0, 255}},
        {"6-bit green", PF_R5G6B5, Word(0x2A << 5), PF_A8R8G8B8, z4, {0, 0xAA, 0, 255}},
        {"565 fields", PF_R5G6B5, Word(0xFD55), PF_R8G8B8, {0, 0, 0}, {0xAD, 0xAA, 0xFF}},
        {"565 to 555 drops green's low bit, keeps bit 15", PF_R5G6B5, Word(0xFD55), PF_X1R5G5B5,
         Word(0x8000), Word(0xFEB5)},
        {"565 to 555 with bit 15 clear", PF_R5G6B5, Word(0xFD55), PF_X1R5G5B5, Word(0),
         Word(0x7EB5)},
        {"555 to 565 replicates green", PF_X1R5G5B5, Word(0x11 << 5), PF_R5G6B5, Word(0),
         Word(0x23 << 5)},
        {"narrowing keeps top bits",
         PF_A8R8G8B8,
         {0x0F, 0xF7, 0x88, 0x7F},
         PF_A4R4G4B4,
         Word(0),
         Word(0x78F0)},
        {"565 narrowing", PF_R8G8B8, {0x07, 0x03, 0xFF}, PF_R5G6B5, Word(0), Word(0xF800)},
        {"opaque source gives A4 15", PF_R8G8B8, {0, 0, 0}, PF_A4R4G4B4, Word(0), Word(0xF000)},
        {"A4 8 sets A1", PF_A4R4G4B4, Word(0x8000), PF_A1R5G5B5, Word(0), Word(0x8000)},
        {"A4 7 clears A1", PF_A4R4G4B4, Word(0x7000), PF_A1R5G5B5, Word(0), Word(0x0000)},
        {"into X8 writes 255", PF_A8R8G8B8, {1, 2, 3, 4}, PF_X8R8G8B8, z4, {1, 2, 3, 255}},
        {"16-bit into X8 writes 255", PF_A1R5G5B5, Word(0), PF_X8R8G8B8, z4, {0, 0, 0, 255}},
        {"X8 to X8 keeps the unused byte",
         PF_X8R8G8B8,
         {1, 2, 3, 0x12},
         PF_X8R8G8B8,
         z4,
         {1, 2, 3, 0x12}},
        {"X8 reads opaque", PF_X8R8G8B8, {1, 2, 3, 0x12}, PF_A8R8G8B8, z4, {1, 2, 3, 255}},
        {"X1 to X1 keeps bit 15", PF_X1R5G5B5, Word(0x8001), PF_X1R5G5B5, Word(0), Word(0x8001)},
        {"A1 into X1 keeps the destination's bit 15", PF_A1R5G5B5, Word(0x8000), PF_X1R5G5B5,
         Word(0), Word(0)},
        {"A8 into X1 keeps a set bit 15",
         PF_A8R8G8B8,
         {0, 0, 0, 0},
         PF_X1R5G5B5,
         Word(0x8000),
         Word(0x8000)},
        {"24-bit to 32-bit", PF_R8G8B8, {9, 8, 7}, PF_A8R8G8B8, z4, {9, 8, 7, 255}},
    };
    for (const ConvertCase& c : cases) {
        EXPECT_EQ(Convert(c.from, c.pixel, c.to, c.before), c.expected) << c.what;
    }
}

// Every stored value of a 16-bit format survives the trip through 32 bits;
// narrowing then widening again gives each 8-bit channel's top bits
// replicated.
TEST(TransitConversion, SixteenBitFormatsRoundTripThroughA8R8G8B8) {
    for (PIXELFORMAT f : {PF_A4R4G4B4, PF_R5G6B5, PF_X1R5G5B5, PF_A1R5G5B5}) {
        // 256 * 256 is 65536, one pixel for each 16-bit value, so pixel v holds v and its index
        // alone tells what should come back.
        auto src = MakeSurface(f, 256, 256);
        std::vector<unsigned> values(65536);
        for (unsigned v = 0; v < 65536; ++v) values[v] = v;
        WriteAll(*src, surfacetest::Words(values));
        auto wide = MakeSurface(PF_A8R8G8B8, 256, 256);
        auto back = MakeSurface(f, 256, 256);
        CPlaneTransiter::Transit(wide.get(), nullptr, src.get(), nullptr);
        CPlaneTransiter::Transit(back.get(), nullptr, wide.get(), nullptr);
        Bytes got = ReadAll(*back);
        for (unsigned v = 0; v < 65536; ++v) {
            // X1R5G5B5 widens to alpha 255 whatever its bit 15 holds, so that bit is lost on the
            // way and cannot be compared.
            unsigned kept = f == PF_X1R5G5B5 ? (v & 0x7FFF) : v;  // bit 15 was 0 in `back`
            unsigned seen = got[2 * v] | (got[2 * v + 1] << 8);
            // Stops at the first mismatch; one broken channel could otherwise print tens of
            // thousands of failures.
            ASSERT_EQ(seen, kept) << "format " << f << " value " << v;
        }
    }
}

struct PaletteCase {
    PIXELFORMAT format;
    std::uint8_t alpha;
};

// Both pixels are palette indexes, 255 and 0. Entry 255 lies at byte 4 * 255 = 1020, and entry 0
// stays all zero. Both entries have 0 as their fourth byte: P8 ignores it and reads opaque, while
// A8P8 comes out with alpha 0.
TEST(TransitConversion, PaletteSourcesReadTheirEntries) {
    for (PaletteCase c : {PaletteCase{PF_P8, 255}, PaletteCase{PF_A8P8, 0}}) {
        // TestSurface has a palette the test can fill.
        surfacetest::TestSurface src(c.format, 2, 1, 1);
        src.palette.assign(kPaletteBytes, 0);
        const std::uint8_t entry[4] = {10, 20, 30, 0};  // fourth byte 0
        std::copy(entry, entry + 4, src.palette.begin() + 4 * 255);
        src.Pixels() = {255, 0};
        auto dst = MakeSurface(PF_A8R8G8B8, 2, 1, 0x77);
        CPlaneTransiter::Transit(dst.get(), nullptr, &src, nullptr);
        EXPECT_EQ(ReadAll(*dst), (Bytes{10, 20, 30, c.alpha, 0, 0, 0, c.alpha})) << c.format;
    }
}

// Each pixel holds index 200, and with no palette to look it up in, it reads as black. Alpha is
// still 255 because P8 is opaque, and the call succeeds.
TEST(TransitConversion, PaletteSourceWithoutAPaletteReadsZeroEntries) {
    auto src = MakeSurface(PF_P8, 3, 2, 200);  // memory surfaces carry no palette
    auto dst = MakeSurface(PF_A8R8G8B8, 3, 2, 0x77);
    EXPECT_EQ(CPlaneTransiter::Transit(dst.get(), nullptr, src.get(), nullptr), 0);
    EXPECT_EQ(ReadAll(*dst), surfacetest::Repeat({0, 0, 0, 255}, 6));
}

// Answers message boxes with No and counts them, so that a report neither holds up the run nor
// passes unnoticed. The recorded text is Shift JIS, hence the FromSjis around it in the tests.
class TransitReports : public ::testing::Test {
protected:
    qeltest::MessageBoxAnswer box_{platform::IDNO};
};

TEST_F(TransitReports, PaletteDestinationsReportOncePerCallAndStayUnchanged) {
    auto src = MakeSurface(PF_A8R8G8B8, 8, 8, 1);
    for (PIXELFORMAT to : {PF_P8, PF_A8P8}) {
        // Size 8 equals the source and 5 does not. Either way the report must come once for the
        // call, not for each row or pixel, and the return value stays 0.
        for (int size : {8, 5}) {  // copy and stretch
            auto dst = MakeSurface(to, size, size, 9);
            int before = box_.Count();
            EXPECT_EQ(CPlaneTransiter::Transit(dst.get(), nullptr, src.get(), nullptr), 0);
            EXPECT_EQ(box_.Count(), before + 1);
            EXPECT_NE(FromSjis(box_.LastText()).find("未実装です"), std::string::npos);
            EXPECT_EQ(ReadAll(*dst), Bytes(size * size, 9));
        }
    }
    auto dst = MakeSurface(PF_P8, 4, 4, 9);
    const std::uint8_t color[4] = {1, 2, 3, 4};
    int before = box_.Count();
    EXPECT_EQ(CPlaneTransiter::Fill(dst.get(), nullptr, color), 0);
    EXPECT_EQ(box_.Count(), before + 1);
    EXPECT_EQ(ReadAll(*dst), Bytes(16, 9));
}

TEST_F(TransitReports, BlockAndDepthFormatsAreLeftAloneSilently) {
    auto plain = MakeSurface(PF_A8R8G8B8, 4, 4, 3);
    for (PIXELFORMAT other : {PF_DXT1, PF_DXT5, PF_D16, PF_D24S8}) {
        auto odd = MakeSurface(other, 4, 4, 7);
        // The byte count of a 4x4 surface differs between these formats, so the contents are read
        // back here instead of being spelled out.
        Bytes before = ReadAll(*odd);
        EXPECT_EQ(CPlaneTransiter::Transit(plain.get(), nullptr, odd.get(), nullptr), 0);
        EXPECT_EQ(CPlaneTransiter::Transit(odd.get(), nullptr, plain.get(), nullptr), 0);
        const std::uint8_t color[4] = {1, 2, 3, 4};
        EXPECT_EQ(CPlaneTransiter::Fill(odd.get(), nullptr, color), 0);
        EXPECT_EQ(ReadAll(*odd), before);
    }
    // plain was the destination once for each format, so this one check covers all four calls.
    EXPECT_EQ(ReadAll(*plain), Bytes(64, 3));
    EXPECT_EQ(box_.Count(), 0);
}

// A null destination returns 1 and a null source 2. The destination is looked at first, so two
// nulls give 1. An unknown format is different: it is reported in a message box, but the call
// returns 0.
TEST_F(TransitReports, MissingSurfacesAndUnknownFormats) {
    auto s = MakeSurface(PF_A8R8G8B8, 2, 2);
    EXPECT_EQ(CPlaneTransiter::Transit(nullptr, nullptr, s.get(), nullptr), 1);
    EXPECT_EQ(CPlaneTransiter::Transit(s.get(), nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(CPlaneTransiter::Transit(nullptr, nullptr, nullptr, nullptr), 1);
    // The colour is null as well; the missing destination has to end the call first.
    EXPECT_EQ(CPlaneTransiter::Fill(nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(box_.Count(), 0);

    // A TestSurface, because it counts the locks held on it.
    surfacetest::TestSurface none(PF_NONE, 2, 2, 4);
    EXPECT_EQ(CPlaneTransiter::Transit(&none, nullptr, s.get(), nullptr), 0);
    EXPECT_NE(FromSjis(box_.LastText()).find("転送先のピクセルフォーマットが不明"),
              std::string::npos);
    EXPECT_EQ(CPlaneTransiter::Transit(s.get(), nullptr, &none, nullptr), 0);
    EXPECT_NE(FromSjis(box_.LastText()).find("転送元のピクセルフォーマットが不明"),
              std::string::npos);
    const std::uint8_t color[4] = {};
    EXPECT_EQ(CPlaneTransiter::Fill(&none, nullptr, color), 0);
    // This text is also part of both messages above, so the count of three below is what proves
    // that Fill made a report of its own.
    EXPECT_NE(FromSjis(box_.LastText()).find("ピクセルフォーマットが不明"), std::string::npos);
    EXPECT_EQ(box_.Count(), 3);
    EXPECT_EQ(none.held, 0);  // every lock was given back
}

// A one-row or one-column source whose pixel n holds the value n; the
// destination then shows which source pixel each of its pixels took.
std::vector<int> Taken(int sourceSize, int sourceStart, int sourceCount, int destSize,
                       bool vertical) {
    const int w = vertical ? 1 : sourceSize, h = vertical ? sourceSize : 1;
    auto src = MakeSurface(PF_A8R8G8B8, w, h);
    Bytes bytes(4 * sourceSize);
    // The index goes into the first byte of each pixel, so sourceSize must not exceed 256 or the
    // values would repeat.
    for (int n = 0; n < sourceSize; ++n) bytes[4 * n] = static_cast<std::uint8_t>(n);
    WriteAll(*src, bytes);
    auto dst = MakeSurface(PF_A8R8G8B8, vertical ? 1 : destSize, vertical ? destSize : 1);
    // The rectangle may begin and end inside the surface, which shows whether the mapping starts
    // at its first pixel and stays within it.
    RECT from = vertical ? RECT{0, sourceStart, 1, sourceStart + sourceCount}
                         : RECT{sourceStart, 0, sourceStart + sourceCount, 1};
    CPlaneTransiter::Transit(dst.get(), nullptr, src.get(), &from);
    std::vector<int> taken;
    Bytes out = ReadAll(*dst);
    for (int n = 0; n < destSize; ++n) taken.push_back(out[4 * n]);
    return taken;
}

// Stretches count source pixels, beginning at start, onto destSize pixels. taken[n] is the source
// index expected at destination pixel n, counted from the edge of the surface and not from start.
struct StretchCase {
    int sourceSize, start, count, destSize;
    std::vector<int> taken;
};

// The expected index is n * count / destSize rounded to the nearest whole number, with halves
// going down. 7 onto 3 gives 0, 2.33 and 4.67, so 0, 2 and 5; 4 onto 8 gives 0.5 for pixel 1, so
// 0. For 3 onto 7 the last position is 2.57, which would round to 3 and is held at 2.
TEST(TransitStretch, NearestIndexTables) {
    const StretchCase cases[] = {
        {4, 0, 4, 8, {0, 0, 1, 1, 2, 2, 3, 3}},
        {8, 0, 8, 4, {0, 2, 4, 6}},
        {7, 0, 7, 3, {0, 2, 5}},
        {10, 0, 10, 3, {0, 3, 7}},
        {3, 0, 3, 7, {0, 0, 1, 1, 2, 2, 2}},  // beyond 2x: held inside the rectangle
        {4, 0, 3, 7, {0, 0, 1, 1, 2, 2, 2}},  // ... not the column after it
        {8, 2, 4, 8, {2, 2, 3, 3, 4, 4, 5, 5}},
    };
    for (const StretchCase& c : cases) {
        // The same table is used along a row and then down a column, as both axes must map alike.
        EXPECT_EQ(Taken(c.sourceSize, c.start, c.count, c.destSize, false), c.taken)
            << c.count << " onto " << c.destSize;
        EXPECT_EQ(Taken(c.sourceSize, c.start, c.count, c.destSize, true), c.taken)
            << c.count << " onto " << c.destSize << " rows";
    }
}

// Two rows onto four take source rows 0, 0, 1, 1. The widths are equal, so within each row the
// three pixels must keep their order and none may be repeated or skipped.
TEST(TransitStretch, OnlyTheHeightDifferingStillMapsColumnsOneToOne) {
    auto src = MakeSurface(PF_R8G8B8, 3, 2);
    WriteAll(*src, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6});
    auto dst = MakeSurface(PF_R8G8B8, 3, 4);
    CPlaneTransiter::Transit(dst.get(), nullptr, src.get(), nullptr);
    Bytes expected;
    for (int v : {1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6}) expected.resize(expected.size() + 3, v);
    EXPECT_EQ(ReadAll(*dst), expected);
}

TEST(TransitCopy, EqualSizesAtOtherPositionsCopyPixelForPixel) {
    auto src = MakeSurface(PF_R5G6B5, 4, 4);
    std::vector<unsigned> values;
    // The low byte is the source index and the high byte a constant 0x80, so a copied pixel names
    // its origin: source (1, 2) is 2 * 4 + 1 = 9.
    for (unsigned i = 0; i < 16; ++i) values.push_back(0x8000 | i);
    WriteAll(*src, surfacetest::Words(values));
    auto dst = MakeSurface(PF_R5G6B5, 5, 5, 0xEE);
    const RECT from{1, 2, 3, 4}, to{3, 0, 5, 2};
    CPlaneTransiter::Transit(dst.get(), &to, src.get(), &from);
    EXPECT_EQ(surfacetest::PixelAt(*dst, 3, 0), (Bytes{9, 0x80}));
    EXPECT_EQ(surfacetest::PixelAt(*dst, 4, 0), (Bytes{10, 0x80}));
    EXPECT_EQ(surfacetest::PixelAt(*dst, 3, 1), (Bytes{13, 0x80}));
    EXPECT_EQ(surfacetest::PixelAt(*dst, 4, 1), (Bytes{14, 0x80}));
    // One pixel left of the target rectangle and one just below it. The bottom edge, 2, is
    // exclusive, so row 2 must keep its marker.
    EXPECT_EQ(surfacetest::PixelAt(*dst, 2, 0), (Bytes{0xEE, 0xEE}));
    EXPECT_EQ(surfacetest::PixelAt(*dst, 3, 2), (Bytes{0xEE, 0xEE}));
}

// Rectangles that leave their surfaces: only what lies inside both is
// touched, and no row outside a surface is ever asked for.
class TransitClipping : public ::testing::Test {
protected:
    // Source pixel (x, y) holds 4 * y + x in its first byte, at most 15, while the destination
    // starts as 0xEE. At therefore tells which source pixel was taken, or that nothing was
    // written.
    void SetUp() override {
        src_ = MakeSurface(PF_A8R8G8B8, 4, 4);
        Bytes bytes(64);
        for (int i = 0; i < 16; ++i) bytes[4 * i] = static_cast<std::uint8_t>(i);
        WriteAll(*src_, bytes);
        dst_ = MakeSurface(PF_A8R8G8B8, 4, 4, 0xEE);
    }
    int At(int x, int y) { return surfacetest::PixelAt(*dst_, x, y)[0]; }

    std::unique_ptr<CSurfaceBufferMemory> src_, dst_;
    qeltest::MessageBoxAnswer box_{platform::IDNO};
};

TEST_F(TransitClipping, CopyKeepsThePixelPairing) {
    // Clipping the first row and column off the destination must clip them off the source too;
    // otherwise (0, 0) would receive source pixel 0.
    const RECT to{-1, -1, 3, 3}, from{0, 0, 4, 4};
    CPlaneTransiter::Transit(dst_.get(), &to, src_.get(), &from);
    EXPECT_EQ(At(0, 0), 5);  // source (1, 1)
    EXPECT_EQ(At(2, 2), 15);
    EXPECT_EQ(At(3, 3), 0xEE);

    // No pair lies inside both surfaces: the first usable source pixel, (0, 0), belongs to
    // destination (4, 4), which is already past the edge.
    const RECT to2{2, 2, 6, 6}, from2{-2, -2, 2, 2};  // source partly outside as well
    dst_ = MakeSurface(PF_A8R8G8B8, 4, 4, 0xEE);
    CPlaneTransiter::Transit(dst_.get(), &to2, src_.get(), &from2);
    EXPECT_EQ(At(2, 2), 0xEE);  // its source pixel lies outside
    EXPECT_EQ(At(3, 3), 0xEE);
    EXPECT_EQ(box_.Count(), 0);
}

TEST_F(TransitClipping, StretchKeepsTheMappingOfTheWholeRectangle) {
    // The step comes from the full rectangle, 4 source columns over 8. Stretching just the visible
    // half would wrongly start at source column 0.
    const RECT to{-4, 0, 4, 8}, from{0, 0, 4, 4};  // 4x4 onto 8x8, left half outside
    CPlaneTransiter::Transit(dst_.get(), &to, src_.get(), &from);
    EXPECT_EQ(At(0, 0), 2);  // destination column 4 of 8 takes source column 2
    EXPECT_EQ(At(2, 0), 3);
    // Destination row 2 takes source row 1, so the value is 1 * 4 + 2 = 6.
    EXPECT_EQ(At(0, 2), 6);
    EXPECT_EQ(box_.Count(), 0);
}

// Having nothing to transfer is not an error: each pair returns 0, leaves the destination
// untouched and causes no report.
TEST_F(TransitClipping, EmptyOrOutsideRectanglesDoNothing) {
    const RECT rects[][2] = {
        {{1, 1, 1, 3}, {0, 0, 4, 4}},      // zero destination width
        {{1, 1, 3, 1}, {0, 0, 4, 4}},      // zero destination height
        {{3, 3, 1, 1}, {0, 0, 4, 4}},      // negative sizes
        {{0, 0, 4, 4}, {10, 10, 12, 12}},  // source wholly outside
        {{0, 0, 4, 4}, {2, 2, 2, 2}},      // empty source
        {{10, 0, 14, 4}, {0, 0, 2, 2}},    // destination wholly outside
    };
    for (const auto& r : rects) {
        EXPECT_EQ(CPlaneTransiter::Transit(dst_.get(), &r[0], src_.get(), &r[1]), 0);
        EXPECT_EQ(ReadAll(*dst_), Bytes(64, 0xEE));
    }
    EXPECT_EQ(box_.Count(), 0);
}

// Each size above 65535 gets its own report, and the transfer then goes on. The source is uniform,
// so the visible 2x2 corner must become 1 whichever source pixel the huge mapping picks.
TEST(TransitStretch, OversizedRectanglesAreReportedPerSize) {
    qeltest::MessageBoxAnswer box(platform::IDNO);
    auto src = MakeSurface(PF_A8R8G8B8, 2, 2, 1);
    auto dst = MakeSurface(PF_A8R8G8B8, 2, 2, 0);
    const RECT huge{0, 0, 70000, 70000};
    CPlaneTransiter::Transit(dst.get(), &huge, src.get(), nullptr);
    EXPECT_EQ(box.Count(), 2);  // width and height of the destination
    EXPECT_NE(FromSjis(box.LastText()).find("65535ピクセルを超える転送はできません"),
              std::string::npos);
    EXPECT_EQ(ReadAll(*dst), Bytes(16, 1));  // the visible corner still filled
}

struct FillCase {
    PIXELFORMAT format;
    Bytes before;
    Bytes expected;
};

// The colour is given in the byte order of an A8R8G8B8 pixel. X8R8G8B8 takes 255 in its last byte
// instead of the alpha 4, and R8G8B8 has no room for alpha and drops it.
TEST(Fill, WritesTheColourNarrowedIntoEachFormat) {
    const std::uint8_t color[4] = {1, 2, 3, 4};
    const std::uint8_t white[4] = {255, 255, 255, 255};
    const FillCase cases[] = {
        {PF_A8R8G8B8, {0, 0, 0, 0}, {1, 2, 3, 4}},
        {PF_X8R8G8B8, {0, 0, 0, 0}, {1, 2, 3, 255}},
        {PF_R8G8B8, {0, 0, 0}, {1, 2, 3}},
    };
    for (const FillCase& c : cases) {
        auto s = MakeSurface(c.format, 3, 2);
        CPlaneTransiter::Fill(s.get(), nullptr, color);
        EXPECT_EQ(ReadAll(*s), surfacetest::Repeat(c.expected, 6)) << c.format;
    }
    // White sets each bit that belongs to a channel. Bit 15 of X1R5G5B5 belongs to none and keeps
    // its old state, so 0x0000 becomes 0x7FFF but 0x8000 becomes 0xFFFF.
    struct Word16 {
        PIXELFORMAT format;
        unsigned before, expected;
    } words[] = {{PF_A4R4G4B4, 0, 0xFFFF},
                 {PF_R5G6B5, 0, 0xFFFF},
                 {PF_A1R5G5B5, 0, 0xFFFF},
                 {PF_X1R5G5B5, 0, 0x7FFF},
                 {PF_X1R5G5B5, 0x8000, 0xFFFF}};
    for (const Word16& w : words) {
        auto s = MakeSurface(w.format, 2, 2);
        WriteAll(*s, surfacetest::Repeat(Word(w.before), 4));
        CPlaneTransiter::Fill(s.get(), nullptr, white);
        EXPECT_EQ(ReadAll(*s), surfacetest::Repeat(Word(w.expected), 4)) << w.format;
    }
}

TEST(Fill, RectangleIsHeldInsideTheSurface) {
    qeltest::MessageBoxAnswer box(platform::IDNO);
    auto s = MakeSurface(PF_R8G8B8, 3, 3);
    const std::uint8_t color[4] = {7, 7, 7, 7};
    const RECT r{2, -5, 10, 2};
    EXPECT_EQ(CPlaneTransiter::Fill(s.get(), &r, color), 0);
    Bytes expected(27, 0);
    // The rectangle clips to column 2 of rows 0 and 1. A row is 3 * 3 = 9 bytes, and its third
    // pixel takes bytes 6 to 8.
    for (int y : {0, 1}) std::fill(expected.begin() + y * 9 + 6, expected.begin() + y * 9 + 9, 7);
    EXPECT_EQ(ReadAll(*s), expected);
    EXPECT_EQ(box.Count(), 0);
}

}  // namespace
