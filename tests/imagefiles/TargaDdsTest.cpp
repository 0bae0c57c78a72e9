/*
 * Builds TGA and DDS files in memory and checks what the two image loaders make of them. A test
 * takes a default recipe, changes a field or two, turns it into bytes with MakeTga or MakeDds and
 * hands these to Load or Probe. Accepted files are then checked by format, pitch and rows, refused
 * ones by the exact result code, which tells the causes apart. Several tests load again into the
 * same object, so a loader has to start afresh from whatever the load before it left.
 */
#include <gtest/gtest.h>

#include <string>

#include "ImageTestSupport.h"
#include "LogCapture.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileDirectDrawSurface.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileTarga.h"

using namespace QelSDK;
using qeltest::image::Bytes;
using qeltest::image::DdsRecipe;
using qeltest::image::MakeDds;
using qeltest::image::MakeTga;
using qeltest::image::TgaRecipe;

namespace {

// A 2 x 2 image at 24 bits has rows of 2 x 3 = 6 bytes and 12 bytes of pixels. With the default
// descriptor the file starts with the bottom row, so row 0 of the surface is file bytes 6 to 11.
TEST(TargaRead, BottomUpRowsAreHandedOutLastFileRowFirst) {
    TgaRecipe recipe;  // 2 x 2, 24 bits
    recipe.pixels = qeltest::image::Pattern(12);
    CImageFileTarga tga;
    ASSERT_EQ(tga.Load(MakeTga(recipe)), 0);
    EXPECT_EQ(tga.GetFormat(), PF_R8G8B8);
    EXPECT_EQ(imagetest::Pitch(tga), 6);
    EXPECT_EQ(imagetest::Row(tga, 0, 6), Bytes(recipe.pixels.begin() + 6, recipe.pixels.end()));

    // With this bit set the file order is already top to bottom, and row 0 becomes file bytes 0 to
    // 5. The same object is loaded again, so the new orientation must replace the old one.
    recipe.descriptor = 0x20;  // origin at the top
    ASSERT_EQ(tga.Load(MakeTga(recipe)), 0);
    EXPECT_EQ(imagetest::Row(tga, 0, 6), Bytes(recipe.pixels.begin(), recipe.pixels.begin() + 6));
}

TEST(TargaRead, DepthsGiveTheirFormats) {
    const std::pair<int, PIXELFORMAT> depths[] = {
        {16, PF_X1R5G5B5}, {24, PF_R8G8B8}, {32, PF_A8R8G8B8}};
    for (auto [bits, format] : depths) {
        TgaRecipe recipe;
        recipe.bits = bits;
        CImageFileTarga tga;
        ASSERT_EQ(tga.Load(MakeTga(recipe)), 0) << bits;
        EXPECT_EQ(tga.GetFormat(), format);
    }
}

TEST(TargaRead, IdentificationFieldAndColourMapAreSkipped) {
    TgaRecipe recipe;
    // The identification field takes 7 bytes and the colour map 3 entries x 3 bytes = 9, so the
    // pixels start 16 bytes after the header. A skip of the wrong length would shift the pattern.
    recipe.idLength = 7;
    recipe.mapType = 1;
    recipe.mapLength = 3;
    recipe.mapBits = 24;
    recipe.pixels = qeltest::image::Pattern(12, 5);
    CImageFileTarga tga;
    ASSERT_EQ(tga.Load(MakeTga(recipe)), 0);
    // The rows are stored bottom-up, so the first 6 pixel bytes of the file belong to row 1, the
    // lower one.
    EXPECT_EQ(imagetest::Row(tga, 1, 6), Bytes(recipe.pixels.begin(), recipe.pixels.begin() + 6));
}

TEST(TargaRead, UnreadKindsAndHostileSizesAreRefused) {
    qeltest::ScratchDir dir;
    qeltest::LogCapture log;
    struct Case {
        const char* what;
        TgaRecipe recipe;
        int result;
        int reports;
    };
    // Each case names just its difference from a default recipe that loads, so the refusal can
    // come from that difference alone.
    auto with = [](auto change) {
        TgaRecipe s;
        change(s);
        return s;
    };
    // Results: 3 for run-length data, 4 for a kind or depth that is not read, 6 for an unusable
    // size and 5 for missing bytes. The size is judged before the data: 65535 x 65535 x 3 is about
    // 12.9 thousand million bytes, more than 32 bits can hold, and gives 6 although its bytes are
    // missing too. 8000 x 8000 x 3 = 192,000,000 passes that check and fails with 5.
    const Case cases[] = {
        {"run-length", with([](TgaRecipe& s) { s.type = 10; }), 3, 0},
        {"colour-mapped", with([](TgaRecipe& s) { s.type = 1; }), 4, 1},
        {"grey", with([](TgaRecipe& s) { s.type = 3; }), 4, 1},
        {"15 bits", with([](TgaRecipe& s) { s.bits = 15; }), 4, 0},
        {"8 bits", with([](TgaRecipe& s) { s.bits = 8; }), 4, 0},
        {"width 0", with([](TgaRecipe& s) { s.width = 0; }), 6, 0},
        {"65535 x 65535",
         with([](TgaRecipe& s) { s.width = s.height = 65535, s.pixels = Bytes(4); }), 6, 0},
        {"8000 x 8000 without its bytes",
         with([](TgaRecipe& s) { s.width = s.height = 8000, s.pixels = Bytes(4); }), 5, 0},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the count holds the boxes of this load alone.
        qeltest::MessageBoxAnswer box(platform::IDNO);
        CImageFileTarga tga;
        EXPECT_EQ(tga.Load(MakeTga(c.recipe)), c.result) << c.what;
        EXPECT_EQ(box.Count(), c.reports) << c.what;
    }
    // The log spans all the cases above, and exactly one of them may write the line about
    // compressed files.
    EXPECT_EQ(log.Count(SJIS("TGAの圧縮ファイルはサポートしていません")), 1);

    Bytes mapPastTheEnd = MakeTga(TgaRecipe{});
    mapPastTheEnd[1] = 1;  // a colour map of 65535 32-bit entries that is not there
    // Bytes 5 and 6 are the little-endian entry count and byte 7 the bits per entry, so the skip
    // would be 65535 x 4 = 262140 bytes, far past the end.
    mapPastTheEnd[5] = mapPastTheEnd[6] = 0xFF;
    mapPastTheEnd[7] = 32;
    CImageFileTarga tga;
    EXPECT_EQ(tga.Load(mapPastTheEnd), 5);
    mapPastTheEnd[0] = 255;  // and an identification field
    // Switching the colour map off leaves the 255 identification bytes as the sole reason to run
    // past the end.
    mapPastTheEnd[1] = 0;
    EXPECT_EQ(tga.Load(mapPastTheEnd), 5);
}

TEST(TargaRead, EveryPrefixWithoutAllPixelsIsRefused) {
    const Bytes file = MakeTga(TgaRecipe{});
    CImageFileTarga tga;
    // The 18-byte header and 2 x 2 x 3 = 12 bytes of pixels make 30; the footer behind them is
    // left out of the bound.
    imagetest::ExpectEveryPrefixRefused(tga, file, 18 + 12);
}

TEST(TargaProbe, LooksAtTheFooterOnly) {
    CImageFileTarga tga;
    Bytes file = MakeTga(TgaRecipe{});
    EXPECT_EQ(tga.Probe(file), 0);
    TgaRecipe bare;
    bare.footer = false;
    // A missing footer (3) is told apart from a footer whose closing zero byte is wrong (4).
    EXPECT_EQ(tga.Probe(MakeTga(bare)), 3);
    Bytes badEnd = file;
    badEnd.back() = 1;
    EXPECT_EQ(tga.Probe(badEnd), 4);
    // The footer is 26 bytes long. One byte less is too short to judge, while the footer by itself
    // is accepted although no image stands before it.
    EXPECT_EQ(tga.Probe(Bytes(file.end() - 25, file.end())), 1);
    EXPECT_EQ(tga.Probe(Bytes(file.end() - 26, file.end())), 0);
}

TEST(ReadOnlyImages, CreateAndSaveAnswerThatNothingWasDone) {
    qeltest::ScratchDir dir;
    qeltest::MessageBoxAnswer box(platform::IDNO);
    CImageFileTarga tga;
    // An image is loaded first, so Save refuses even when there is something to write.
    ASSERT_EQ(tga.Load(MakeTga(TgaRecipe{})), 0);
    EXPECT_EQ(tga.Save("out.tga"), 1);
    EXPECT_EQ(box.Count(), 1);
    EXPECT_NE(FromSjis(box.LastText()).find("未実装です"), std::string::npos);
    EXPECT_EQ(tga.Create(2, 2, PF_R8G8B8), 1);
    CImageFileDirectDrawSurface dds;
    ASSERT_EQ(dds.Load(MakeDds(DdsRecipe{})), 0);
    EXPECT_EQ(dds.Save("out.dds"), 1);
    EXPECT_EQ(dds.Create(2, 2, PF_R8G8B8), 1);
    // The result codes alone would not show a file that was created and left empty, so the
    // directory is checked as well.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// The format is compared just for cases that load; PF_NONE fills the field in the refused ones.
struct DdsCase {
    const char* what;
    DdsRecipe recipe;
    int result;
    PIXELFORMAT format;
};

TEST(DdsRead, PixelFormatsBitForBitOrRefused) {
    auto with = [](auto change) {
        DdsRecipe s;
        change(s);
        return s;
    };
    // Flag 0x40 announces colour masks and 0x1 an alpha mask, which is left out when the mask is
    // 0. The 32 bytes are sixteen pixels of two bytes.
    auto sixteen = [](std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
        DdsRecipe s;
        s.flags = 0x40 | (a ? 0x1 : 0);
        s.bits = 16, s.r = r, s.g = g, s.b = b, s.a = a, s.pixelBytes = 32;
        return s;
    };
    // The masks choose the format, not the depth: 565, 555, 1555 and 4444 are all 16 bits. Masks
    // in another order are refused rather than converted, since a known depth with red and blue
    // exchanged would otherwise load in wrong colours.
    const DdsCase cases[] = {
        {"32 with alpha", DdsRecipe{}, 0, PF_A8R8G8B8},
        {"32 without alpha", with([](DdsRecipe& s) { s.flags = 0x40; }), 0, PF_X8R8G8B8},
        {"24", with([](DdsRecipe& s) { s.flags = 0x40, s.bits = 24, s.a = 0, s.pixelBytes = 48; }),
         0, PF_R8G8B8},
        {"4444", sixteen(0x0F00, 0x00F0, 0x000F, 0xF000), 0, PF_A4R4G4B4},
        {"565", sixteen(0xF800, 0x07E0, 0x001F, 0), 0, PF_R5G6B5},
        {"555", sixteen(0x7C00, 0x03E0, 0x001F, 0), 0, PF_X1R5G5B5},
        {"1555", sixteen(0x7C00, 0x03E0, 0x001F, 0x8000), 0, PF_A1R5G5B5},
        {"red and blue swapped", with([](DdsRecipe& s) { s.r = 0xFF, s.b = 0xFF0000; }), 4,
         PF_NONE},
        {"24 swapped",
         with([](DdsRecipe& s) { s.flags = 0x40, s.bits = 24, s.r = 0xFF, s.b = 0xFF0000; }), 4,
         PF_NONE},
        {"565 swapped", sixteen(0x001F, 0x07E0, 0xF800, 0), 4, PF_NONE},
        {"alpha in the low byte",
         with([](DdsRecipe& s) { s.r = 0xFF000000, s.g = 0xFF0000, s.b = 0xFF00, s.a = 0xFF; }), 4,
         PF_NONE},
        {"8 bits", with([](DdsRecipe& s) { s.flags = 0x40, s.bits = 8; }), 4, PF_NONE},
        {"no flags", with([](DdsRecipe& s) { s.flags = 0; }), 4, PF_NONE},
        {"unknown code", with([](DdsRecipe& s) { s.flags = 0x4, s.fourCC = "ATI2"; }), 4, PF_NONE},
        {"DXT6", with([](DdsRecipe& s) { s.flags = 0x4, s.fourCC = "DXT6"; }), 4, PF_NONE},
    };
    for (const DdsCase& c : cases) {
        CImageFileDirectDrawSurface dds;
        EXPECT_EQ(dds.Load(MakeDds(c.recipe)), c.result) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(dds.GetFormat(), c.format) << c.what;
        }
    }
}

TEST(DdsRead, BlockFormatsUseWholeBlocksAndLockOneLinePerBlockRow) {
    // Sizes round up to 4 x 4 blocks of 8 bytes for DXT1 and 16 for DXT3 and DXT5. DXT1 at 5 x 3
    // is two blocks by one: pitch 2 x 8 = 16, one row, 16 bytes. DXT3 at 1 x 9 is one block by
    // three: pitch 16, three rows, 48 bytes.
    struct Case {
        const char* code;
        int width, height;
        std::size_t bytes;
        int pitch, rows;
    } cases[] = {{"DXT1", 8, 8, 32, 16, 2},
                 {"DXT5", 8, 8, 64, 32, 2},
                 {"DXT1", 5, 3, 16, 16, 1},
                 {"DXT3", 1, 9, 48, 16, 3}};
    for (const Case& c : cases) {
        DdsRecipe recipe;
        recipe.flags = 0x4;
        recipe.fourCC = c.code;
        recipe.width = c.width, recipe.height = c.height;
        recipe.pixelBytes = c.bytes;
        Bytes file = MakeDds(recipe);
        CImageFileDirectDrawSurface dds;
        ASSERT_EQ(dds.Load(file), 0) << c.code << " " << c.width << "x" << c.height;
        EXPECT_EQ(dds.GetWidth(), c.width);
        EXPECT_EQ(dds.GetHeight(), c.height);
        std::shared_ptr<ISurfaceBufferInfo> info;
        dds.Lock(info);
        // Under the lock a line is a row of blocks, while GetHeight of the image still counts
        // pixels: 8 pixels high gives 2 lines.
        EXPECT_EQ(info->GetPitch(), c.pitch);
        EXPECT_EQ(info->GetHeight(), c.rows);
        // The blocks start at byte 128, after the 4-byte signature and the 124-byte header, and
        // are handed out unchanged.
        EXPECT_EQ(Bytes(info->GetBits(), info->GetBits() + c.bytes),
                  Bytes(file.begin() + 128, file.end()));
        dds.Unlock();
        // One byte short is refused even at 5 x 3, where the last block is mostly padding.
        file.pop_back();
        EXPECT_EQ(dds.Load(file), 5);
    }
}

TEST(DdsRead, HostileSizesAndPrefixesAreRefused) {
    const std::pair<int, int> sizes[] = {{0, 4}, {4, 0}, {-1, 4}, {65535, 65535}, {0x7FFFFFFF, 1}};
    for (auto [w, h] : sizes) {
        DdsRecipe recipe;
        recipe.width = w, recipe.height = h;
        CImageFileDirectDrawSurface dds;
        EXPECT_EQ(dds.Load(MakeDds(recipe)), 6) << w << "x" << h;
    }
    DdsRecipe big;
    // 8192 x 8192 x 4 = 268,435,456 bytes is an acceptable size, so the result is 5 for the
    // missing data and not 6.
    big.width = big.height = 8192;
    CImageFileDirectDrawSurface dds;
    EXPECT_EQ(dds.Load(MakeDds(big)), 5);
    const Bytes file = MakeDds(DdsRecipe{});
    imagetest::ExpectEveryPrefixRefused(dds, file, file.size());
    // Three bytes cannot hold the signature (2); 127 hold it but not the whole header (3). Probe
    // numbers its results differently: 1 for too short, 2 for a wrong signature.
    EXPECT_EQ(dds.Load(Bytes(file.begin(), file.begin() + 3)), 2);
    EXPECT_EQ(dds.Load(Bytes(file.begin(), file.begin() + 127)), 3);
    EXPECT_EQ(dds.Probe(Bytes(file.begin(), file.begin() + 127)), 1);
    Bytes other = file;
    other[3] = 'X';
    EXPECT_EQ(dds.Probe(other), 2);
    EXPECT_EQ(dds.Load(other), 2);
}

}  // namespace
