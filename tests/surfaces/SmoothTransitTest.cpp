/*
 * Checks CPlaneTransiter::SmoothTransit, which resizes by averaging: a destination pixel becomes
 * the mean of the source area it stands for, its footprint, with partly covered source pixels
 * weighted by their share. Sources hold values whose mean can be worked out by hand, and results
 * are compared exactly, so the cutting of fractions is part of what is tested. Other tests cover
 * clipping, empty rectangles, equal sizes and formats that are ignored or reported. Message boxes
 * are counted, so silence can be required too.
 */
#include <gtest/gtest.h>

#include <string>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelPlaneTransiter.h"
#include "QelTestSupport.h"
#include "SurfaceFixtures.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;
using surfacetest::Bytes;
using surfacetest::MakeSurface;
using surfacetest::ReadAll;
using surfacetest::Repeat;
using surfacetest::WriteAll;

namespace {

class SmoothTransit : public ::testing::Test {
protected:
    qeltest::MessageBoxAnswer box_{platform::IDNO};
};

TEST_F(SmoothTransit, ExactReductionsAreTheTruncatedMean) {
    // 2:1 over a 4x2 source: each destination pixel averages one 2x2 block.
    auto src = MakeSurface(PF_A8R8G8B8, 4, 2);
    WriteAll(*src, {0, 0, 0, 0, 255, 255, 255, 255, 10, 20, 30, 40, 10, 20, 30, 40,  // row 0
                    0, 0, 0, 0, 0,   0,   0,   0,   11, 21, 31, 41, 12, 22, 32, 42});
    auto dst = MakeSurface(PF_A8R8G8B8, 2, 1);
    EXPECT_EQ(CPlaneTransiter::SmoothTransit(dst.get(), nullptr, src.get(), nullptr), 0);
    // The left block has one 255 among three zeros: 255 / 4 = 63.75, cut to 63. Alpha is averaged
    // in the same way as the colours.
    EXPECT_EQ(ReadAll(*dst), (Bytes{63, 63, 63, 63, 10, 20, 30, 40}));  // 43/4 = 10.75

    // 4:1 on both axes: the mean of 16 values 0..15 is 7.5.
    auto big = MakeSurface(PF_R8G8B8, 4, 4);
    Bytes bytes;
    // Appends one grey pixel, three bytes of value i.
    for (int i = 0; i < 16; ++i) bytes.resize(bytes.size() + 3, static_cast<std::uint8_t>(i));
    WriteAll(*big, bytes);
    auto one = MakeSurface(PF_R8G8B8, 1, 1);
    CPlaneTransiter::SmoothTransit(one.get(), nullptr, big.get(), nullptr);
    EXPECT_EQ(ReadAll(*one), (Bytes{7, 7, 7}));
    EXPECT_EQ(box_.Count(), 0);
}

TEST_F(SmoothTransit, ThumbnailFootprintWeighsTheEighthColumnByItsCoverage) {
    // 640x480 onto 84x63: the first footprint covers columns 0 to 6 whole and
    // 0.619 of column 7. Only column 7 is lit: 255 * 0.619 / 7.619 = 20.7.
    auto src = MakeSurface(PF_X8R8G8B8, 640, 480);
    Bytes bytes(640 * 480 * 4, 0);
    // With column 7 lit in each row, the vertical weights cancel out and the horizontal share
    // alone decides the result, whichever thumbnail row is read.
    for (int y = 0; y < 480; ++y) bytes[(y * 640 + 7) * 4] = 255;
    WriteAll(*src, bytes);
    auto thumb = MakeSurface(PF_R8G8B8, 84, 63, 0xEE);
    EXPECT_EQ(CPlaneTransiter::SmoothTransit(thumb.get(), nullptr, src.get(), nullptr), 0);
    EXPECT_EQ(surfacetest::PixelAt(*thumb, 0, 0), (Bytes{20, 0, 0}));
    // Column 7's rest belongs to the second footprint: 255 * 0.381 / 7.619.
    EXPECT_EQ(surfacetest::PixelAt(*thumb, 1, 5), (Bytes{12, 0, 0}));
    // The third footprint starts at 2 * 7.619 = 15.2, well past the lit column.
    EXPECT_EQ(surfacetest::PixelAt(*thumb, 2, 62), (Bytes{0, 0, 0}));
}

TEST_F(SmoothTransit, ThumbnailTilesTheWholeSourceAndReadsNothingOutside) {
    // A uniform source gives a uniform thumbnail, every pixel written; the
    // last footprints end on the source's right and bottom edges exactly.
    auto src = MakeSurface(PF_R5G6B5, 640, 480);
    WriteAll(*src, Repeat(surfacetest::Words({0xF81F}), 640 * 480));
    auto thumb = MakeSurface(PF_A8R8G8B8, 84, 63, 0x00);
    CPlaneTransiter::SmoothTransit(thumb.get(), nullptr, src.get(), nullptr);
    // 0xF81F is red 31, green 0 and blue 31, which widen to 255, 0 and 255. The thumbnail started
    // as zeros, so a skipped pixel would show.
    EXPECT_EQ(ReadAll(*thumb), Repeat({255, 0, 255, 255}, 84 * 63));
    EXPECT_EQ(box_.Count(), 0);
}

TEST_F(SmoothTransit, MeanKeepsOnlyTheSourceFormatsPrecision) {
    // R5G6B5 averaged into A8R8G8B8: red and blue of the form (v & F8) | v >> 5,
    // green (v & FC) | v >> 6, alpha 255.
    auto src = MakeSurface(PF_R5G6B5, 2, 2);
    WriteAll(*src, surfacetest::Words({0x0000, 0xFFFF, 0x0000, 0xFFFF}));  // mean 127.5
    auto dst = MakeSurface(PF_A8R8G8B8, 1, 1);
    CPlaneTransiter::SmoothTransit(dst.get(), nullptr, src.get(), nullptr);
    // 127 is 0x7F. Red and blue become 0x78 | 3 = 0x7B, and green, with one more bit kept, 0x7C |
    // 1 = 0x7D.
    EXPECT_EQ(ReadAll(*dst), (Bytes{0x7B, 0x7D, 0x7B, 255}));  // 127 narrowed and widened
}

TEST_F(SmoothTransit, OpaqueSourcesGiveFullAlphaWhateverTheXBitsHold) {
    struct Case {
        PIXELFORMAT format;
        Bytes pixel;
    } cases[] = {{PF_X8R8G8B8, {1, 2, 3, 0}},
                 {PF_R8G8B8, {1, 2, 3}},
                 {PF_R5G6B5, surfacetest::Words({0x1234})},
                 {PF_X1R5G5B5, surfacetest::Words({0x1234})}};
    for (const Case& c : cases) {
        auto src = MakeSurface(c.format, 3, 3);
        WriteAll(*src, Repeat(c.pixel, 9));
        // 3 onto 2 makes footprints 1.5 pixels wide, so the averaging really runs. Alpha taken
        // from the stored X byte would be 0 in the first case.
        auto dst = MakeSurface(PF_A8R8G8B8, 2, 2);
        CPlaneTransiter::SmoothTransit(dst.get(), nullptr, src.get(), nullptr);
        Bytes out = ReadAll(*dst);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[4 * i + 3], 255) << c.format;
    }
}

// The footprint of each destination pixel is half a source pixel wide and high, so it lies within
// the single pixel and its mean is that pixel. 0x8F3C is alpha 8, red 15, green 3 and blue 12,
// each multiplied by 17 when widened.
TEST_F(SmoothTransit, EnlargingOnePixelRepeatsIt) {
    auto src = MakeSurface(PF_A4R4G4B4, 1, 1);
    WriteAll(*src, surfacetest::Words({0x8F3C}));
    auto dst = MakeSurface(PF_A8R8G8B8, 2, 2);
    CPlaneTransiter::SmoothTransit(dst.get(), nullptr, src.get(), nullptr);
    EXPECT_EQ(ReadAll(*dst), Repeat({0xCC, 0x33, 0xFF, 0x88}, 4));
}

TEST_F(SmoothTransit, DestinationOffsetTakesTheSameFirstFootprint) {
    auto src = MakeSurface(PF_A8R8G8B8, 4, 4);
    Bytes bytes(64);
    for (int i = 0; i < 16; ++i) bytes[4 * i] = static_cast<std::uint8_t>(16 * i);
    WriteAll(*src, bytes);
    auto at0 = MakeSurface(PF_A8R8G8B8, 2, 2);
    auto at10 = MakeSurface(PF_A8R8G8B8, 12, 12);
    // Footprints are counted from the corner of the destination rectangle, not of the surface.
    // Both calls must therefore average source pixels 0, 1, 4 and 5 for their first pixel: (0 + 16
    // + 64 + 80) / 4 = 40.
    const RECT corner{10, 10, 12, 12};
    CPlaneTransiter::SmoothTransit(at0.get(), nullptr, src.get(), nullptr);
    CPlaneTransiter::SmoothTransit(at10.get(), &corner, src.get(), nullptr);
    EXPECT_EQ(surfacetest::PixelAt(*at10, 10, 10), surfacetest::PixelAt(*at0, 0, 0));
    EXPECT_EQ(surfacetest::PixelAt(*at10, 11, 11), surfacetest::PixelAt(*at0, 1, 1));
    EXPECT_EQ(surfacetest::PixelAt(*at10, 9, 9), (Bytes{0, 0, 0, 0}));
}

// With equal sizes there is nothing to average, so the result must match Transit byte for byte,
// format conversion included. A maxHeld of 2 would mean that a surface was locked again while
// still locked.
TEST_F(SmoothTransit, EqualSizesAreTransitAndLockEachSurfaceOnce) {
    surfacetest::TestSurface src(PF_A8R8G8B8, 3, 2, 4);
    for (std::size_t i = 0; i < src.Pixels().size(); ++i)
        src.Pixels()[i] = static_cast<std::uint8_t>(i);
    surfacetest::TestSurface dst(PF_R5G6B5, 3, 2, 2);
    auto viaTransit = MakeSurface(PF_R5G6B5, 3, 2);
    EXPECT_EQ(CPlaneTransiter::SmoothTransit(&dst, nullptr, &src, nullptr), 0);
    CPlaneTransiter::Transit(viaTransit.get(), nullptr, &src, nullptr);
    EXPECT_EQ(dst.Pixels(), ReadAll(*viaTransit));
    EXPECT_EQ(src.maxHeld, 1);
    EXPECT_EQ(dst.maxHeld, 1);
    EXPECT_EQ(dst.held, 0);
}

TEST_F(SmoothTransit, NothingHappensForEmptyOrOutsideRectanglesAndForeignFormats) {
    auto src = MakeSurface(PF_A8R8G8B8, 8, 8, 0x40);
    auto dst = MakeSurface(PF_A8R8G8B8, 4, 4, 0xEE);
    const RECT cases[][2] = {
        {{0, 0, 0, 4}, {0, 0, 8, 8}},    // zero destination width
        {{0, 0, 4, 0}, {0, 0, 8, 8}},    // zero destination height
        {{0, 0, 4, 4}, {2, 2, 2, 6}},    // empty source
        {{0, 0, 4, 4}, {8, 0, 16, 8}},   // source wholly right of its surface
        {{0, 0, 4, 4}, {-9, 0, -1, 8}},  // ... and wholly left of it
        {{0, 0, 4, 4}, {0, 20, 8, 28}},  // ... and below it
    };
    for (const auto& r : cases) {
        EXPECT_EQ(CPlaneTransiter::SmoothTransit(dst.get(), &r[0], src.get(), &r[1]), 0);
        EXPECT_EQ(ReadAll(*dst), Bytes(64, 0xEE));
    }
    // The 8x8 and 4x4 sizes differ, so these calls are not the equal-size case. Each format is
    // tried as source and then as destination.
    for (PIXELFORMAT odd : {PF_DXT1, PF_DXT3, PF_D16, PF_D32}) {
        auto other = MakeSurface(odd, 8, 8, 0x11);
        EXPECT_EQ(CPlaneTransiter::SmoothTransit(dst.get(), nullptr, other.get(), nullptr), 0);
        auto small = MakeSurface(odd, 4, 4, 0x11);
        EXPECT_EQ(CPlaneTransiter::SmoothTransit(small.get(), nullptr, src.get(), nullptr), 0);
        EXPECT_EQ(ReadAll(*small), Bytes(ReadAll(*small).size(), 0x11));
    }
    EXPECT_EQ(ReadAll(*dst), Bytes(64, 0xEE));
    EXPECT_EQ(box_.Count(), 0);
    EXPECT_EQ(CPlaneTransiter::SmoothTransit(nullptr, nullptr, src.get(), nullptr), 1);
    EXPECT_EQ(CPlaneTransiter::SmoothTransit(dst.get(), nullptr, nullptr, nullptr), 2);
}

TEST_F(SmoothTransit, PartlyOutsideSourceIsHeldToItsSurface) {
    auto src = MakeSurface(PF_A8R8G8B8, 4, 4, 100);
    auto dst = MakeSurface(PF_A8R8G8B8, 2, 2, 0xEE);
    // Each footprint is 4x4 with just its inner 2x2 part on the surface. The mean must be taken
    // over those four pixels; counting the other twelve as zero would give 25 instead of 100.
    const RECT from{-2, -2, 6, 6};  // the outer footprint halves lie outside
    CPlaneTransiter::SmoothTransit(dst.get(), nullptr, src.get(), &from);
    EXPECT_EQ(ReadAll(*dst), Bytes(16, 100));
    const RECT right{2, 0, 10, 4};  // two of four footprints lie wholly outside
    dst = MakeSurface(PF_A8R8G8B8, 4, 2, 0xEE);
    CPlaneTransiter::SmoothTransit(dst.get(), nullptr, src.get(), &right);
    Bytes out = ReadAll(*dst);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), Bytes(4, 100));
    // Pixels 2 and 3 stand for source columns 6 to 9, past the surface's four. With nothing to
    // average they keep their old bytes instead of turning black.
    EXPECT_EQ(Bytes(out.begin() + 8, out.begin() + 16), Bytes(8, 0xEE));
    EXPECT_EQ(box_.Count(), 0);
}

TEST_F(SmoothTransit, PalettePairsReportOncePerCallAndWriteNothing) {
    auto plain = MakeSurface(PF_A8R8G8B8, 8, 8, 0x40);
    auto palette = MakeSurface(PF_P8, 8, 8, 3);
    auto small = MakeSurface(PF_A8R8G8B8, 4, 4, 0xEE);
    auto smallPalette = MakeSurface(PF_A8P8, 4, 4, 9);
    // A palette as source, as destination and as both. The last pair must still give one report,
    // not one for each surface.
    ISurfaceBuffer* pairs[][2] = {{small.get(), palette.get()},
                                  {smallPalette.get(), plain.get()},
                                  {smallPalette.get(), palette.get()}};
    for (auto& p : pairs) {
        int before = box_.Count();
        EXPECT_EQ(CPlaneTransiter::SmoothTransit(p[0], nullptr, p[1], nullptr), 0);
        EXPECT_EQ(box_.Count(), before + 1);
        EXPECT_NE(FromSjis(box_.LastText()).find("未実装です"), std::string::npos);
    }
    EXPECT_EQ(ReadAll(*small), Bytes(64, 0xEE));
    EXPECT_EQ(ReadAll(*smallPalette), Bytes(16, 9));
}

}  // namespace
