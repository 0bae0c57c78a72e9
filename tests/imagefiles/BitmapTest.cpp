/*
 * Builds BMP files in memory from recipes, loads them and checks the pixels, palette and result
 * code, then saves images and reads the files back byte by byte. Load's result tells which step
 * refused the file: 1 signature, 2 file header, 3 info header, 4 palette, 5 pixel data, 6 a layout
 * or size that is not supported. Images hand out their top row first while the file begins with
 * the bottom row, so row checks run in opposite directions on the two sides. Pixels are reached
 * between Lock and Unlock, and Lock fails on an image that holds nothing. Message boxes are
 * answered and counted by the tests, so that a report never waits for a user.
 */
#include <gtest/gtest.h>

#include <string>

#include "ImageTestSupport.h"
#include "LogCapture.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/ImageFile/QelByteReader.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileBitmap.h"
#include "QelSDK/Graphic/QelPlaneTransiter.h"
#include "QelSDK/Graphic/QelSurfaceBufferMemory.h"
#include "platform/system/FileSystem.h"

using namespace QelSDK;
using qeltest::image::BmpRecipe;
using qeltest::image::Bytes;
using qeltest::image::MakeBmp;

namespace {

// Turns the chars of the file into unsigned bytes, so that values from 0x80 up compare as written
// and the LoadLE helpers can read them.
Bytes FileBytes(const qeltest::ScratchDir& dir, const std::string& name) {
    std::string s = dir.ReadFile(name);
    return Bytes(s.begin(), s.end());
}

// Three pixels of 3 bytes make 9, padded to a pitch of 12, so two rows take the 24 pattern bytes.
// The picture's top row is file bytes 12 to 20 and its bottom row bytes 0 to 8; the 3 padding
// bytes are left out of the comparison.
TEST(BitmapRead, TwentyFourBitRowsArePaddedToFourBytesAndHandedOutTopRowFirst) {
    BmpRecipe recipe;  // 3 x 2, 24 bits
    recipe.pixels = qeltest::image::Pattern(24);
    CImageFileBitmap bmp;
    ASSERT_EQ(bmp.Load(MakeBmp(recipe)), 0);
    EXPECT_EQ(bmp.GetWidth(), 3);
    EXPECT_EQ(bmp.GetHeight(), 2);
    EXPECT_EQ(bmp.GetFormat(), PF_R8G8B8);
    EXPECT_EQ(imagetest::Pitch(bmp), 12);
    // The file stores the bottom row first.
    EXPECT_EQ(imagetest::Row(bmp, 0, 9),
              Bytes(recipe.pixels.begin() + 12, recipe.pixels.begin() + 21));
    EXPECT_EQ(imagetest::Row(bmp, 1, 9), Bytes(recipe.pixels.begin(), recipe.pixels.begin() + 9));
    EXPECT_TRUE(imagetest::Palette(bmp).empty());
}

// A colour count of 0 stands for the full 256. Whatever the count, the palette handed out has
// kPaletteBytes bytes, so callers can copy a whole one without asking how many entries the file
// had.
TEST(BitmapRead, PaletteIsTheColourCountPaddedTo256Entries) {
    for (std::uint32_t used : {16u, 0u, 256u}) {
        BmpRecipe recipe;
        recipe.bits = 8;
        recipe.colorsUsed = used;
        CImageFileBitmap bmp;
        ASSERT_EQ(bmp.Load(MakeBmp(recipe)), 0) << used;
        EXPECT_EQ(bmp.GetFormat(), PF_P8);
        Bytes palette = imagetest::Palette(bmp);
        ASSERT_EQ(palette.size(), static_cast<std::size_t>(kPaletteBytes));
        const int entries = used ? used : 256;
        // The recipe's palette holds 3 * i in the third byte of entry i. With 16 colours the last
        // entry is 15, so byte 62 is 45; with 256 it is 765 cut to a byte, 253.
        EXPECT_EQ(palette[4 * (entries - 1) + 2], static_cast<std::uint8_t>(3 * (entries - 1)));
        // An assertion, so that a wrong palette stops at the first bad byte and does not report
        // hundreds.
        for (int i = entries * 4; i < kPaletteBytes; ++i) ASSERT_EQ(palette[i], 0) << used;
    }
}

// The palette has to be looked for after the header size the file states, and the pixels at the
// stated offset. A reader that assumed 40 bytes would take header bytes for colours in the 108 and
// 124 cases. Rows of 3 one-byte pixels are padded to 4, hence the 8 pattern bytes.
TEST(BitmapRead, LongerInfoHeadersAndThePixelOffsetPlaceTheData) {
    for (std::uint32_t infoSize : {40u, 108u, 124u}) {
        BmpRecipe recipe;
        recipe.bits = 8;
        recipe.colorsUsed = 2;
        recipe.infoSize = infoSize;
        recipe.gap = 6;  // the rows begin where the file says, not after the palette
        recipe.pixels = qeltest::image::Pattern(8);
        CImageFileBitmap bmp;
        ASSERT_EQ(bmp.Load(MakeBmp(recipe)), 0) << infoSize;
        EXPECT_EQ(imagetest::Row(bmp, 1, 3),
                  Bytes(recipe.pixels.begin(), recipe.pixels.begin() + 3));
        EXPECT_EQ(imagetest::Palette(bmp)[4 + 1], 2);  // entry 1 read after the longer header
    }
}

// The report does not refuse the file: Load still answers 0 and the image can be used.
TEST(BitmapRead, ThirtyTwoBitsAreReportedAndReadAsA8R8G8B8) {
    qeltest::MessageBoxAnswer box(platform::IDNO);
    BmpRecipe recipe;
    recipe.bits = 32;
    CImageFileBitmap bmp;
    ASSERT_EQ(bmp.Load(MakeBmp(recipe)), 0);
    EXPECT_EQ(bmp.GetFormat(), PF_A8R8G8B8);
    EXPECT_EQ(box.Count(), 1);
    EXPECT_NE(FromSjis(box.LastText()).find("32Bit ビットマップは仕様外です"), std::string::npos);
}

// The result is Load's code, and reported tells whether a message box has to appear as well.
struct Refused {
    const char* what;
    BmpRecipe recipe;
    int result;
    bool reported;
};

TEST(BitmapRead, HostileAndUnreadFilesAreRefusedBeforeAnyAllocation) {
    // Each case starts from a recipe that loads and changes only the fields it names, so the
    // result can be put down to that change.
    auto with = [](auto change) {
        BmpRecipe s;
        change(s);
        return s;
    };
    // The size limits are checked before the data is looked for: a width of 65535 gives 6, while
    // 8192 x 8192 is an accepted size and fails with 5, because its 201,326,592 pixel bytes are
    // not there. Offsets near 2^32 have to be compared without adding to them in 32 bits:
    // 0xFFFFFFFF plus 1 wraps to 0 and would look like a place inside the file.
    const Refused cases[] = {
        {"run-length", with([](BmpRecipe& s) { s.bits = 8, s.compression = 1; }), 6, false},
        {"bit fields", with([](BmpRecipe& s) { s.bits = 32, s.compression = 3; }), 6, false},
        {"16 bits", with([](BmpRecipe& s) { s.bits = 16; }), 6, true},
        {"4 bits", with([](BmpRecipe& s) { s.bits = 4; }), 6, true},
        {"core header", with([](BmpRecipe& s) { s.infoSize = 12; }), 6, false},
        {"info size past the end", with([](BmpRecipe& s) { s.infoSize = 0xFFFFFFF0; }), 3, false},
        {"width 0", with([](BmpRecipe& s) { s.width = 0; }), 6, false},
        {"width -1", with([](BmpRecipe& s) { s.width = -1; }), 6, false},
        {"height -2 (top-down)", with([](BmpRecipe& s) { s.height = -2; }), 6, false},
        {"width 65535", with([](BmpRecipe& s) { s.width = 65535, s.pixels = Bytes(8); }), 6, false},
        {"height 2^31-1", with([](BmpRecipe& s) { s.height = 0x7FFFFFFF, s.pixels = Bytes(8); }), 6,
         false},
        {"8192 x 8192 without its bytes",
         with([](BmpRecipe& s) { s.width = s.height = 8192, s.pixels = Bytes(8); }), 5, false},
        {"300 colours",
         with([](BmpRecipe& s) { s.bits = 8, s.colorsUsed = 300, s.paletteEntries = 0; }), 4,
         false},
        {"2^32-1 colours",
         with([](BmpRecipe& s) { s.bits = 8, s.colorsUsed = 0xFFFFFFFF, s.paletteEntries = 0; }), 4,
         false},
        {"palette cut", with([](BmpRecipe& s) {
             // The header promises 200 entries, 800 bytes, but only 8 bytes of palette and 2 of
             // pixels follow, so the palette step fails before the pixels are reached.
             s.bits = 8, s.colorsUsed = 200, s.paletteEntries = 2, s.pixels = Bytes(2);
         }),
         4, false},
        {"pixel offset past the end", with([](BmpRecipe& s) { s.pixelOffset = 0x7FFFFFFF; }), 5,
         false},
        {"pixel offset 2^32-1", with([](BmpRecipe& s) { s.pixelOffset = 0xFFFFFFFF; }), 5, false},
    };
    for (const Refused& c : cases) {
        qeltest::MessageBoxAnswer box(platform::IDNO);
        CImageFileBitmap bmp;
        EXPECT_EQ(bmp.Load(MakeBmp(c.recipe)), c.result) << c.what;
        // Counted before the Lock below, so a report from Lock itself could not disturb the
        // number.
        EXPECT_EQ(box.Count(), c.reported ? 1 : 0) << c.what;
        std::shared_ptr<ISurfaceBufferInfo> info;
        EXPECT_NE(bmp.Lock(info), 0) << c.what;  // left empty
    }
}

// The file header takes 14 bytes and the info header 40. Thus 13 bytes fail in the first, 20 in
// the second, and a file short of its last byte fails only at the pixels. One image is used
// throughout, so a refused load must not affect the next.
TEST(BitmapRead, PrefixesAndShortFilesGiveTheStepThatFailed) {
    const Bytes file = MakeBmp(BmpRecipe{});
    CImageFileBitmap bmp;
    imagetest::ExpectEveryPrefixRefused(bmp, file, file.size());
    EXPECT_EQ(bmp.Load(Bytes(file.begin(), file.begin() + 13)), 2);
    EXPECT_EQ(bmp.Load(Bytes(file.begin(), file.begin() + 20)), 3);
    EXPECT_EQ(bmp.Load(Bytes(file.begin(), file.end() - 1)), 5);
    Bytes notBm = file;
    notBm[1] = 'A';
    EXPECT_EQ(bmp.Load(notBm), 1);

    BmpRecipe eight;
    eight.bits = 8;
    const Bytes paletted = MakeBmp(eight);
    imagetest::ExpectEveryPrefixRefused(bmp, paletted, paletted.size());
    // The full palette would end at 54 + 1024 = 1078, so a cut at 1054 falls inside it.
    EXPECT_EQ(bmp.Load(Bytes(paletted.begin(), paletted.begin() + 54 + 1000)), 4);
}

// Probe looks at the length first: 13 bytes give 1 although their signature is wrong too, and the
// longer PNG gives 2. These numbers are not Load's, where 1 is the signature and 2 the short
// header. A probe that answers 0 promises nothing about the rest, as the 20-byte file shows.
TEST(BitmapProbe, AcceptsAnythingBeginningBm) {
    CImageFileBitmap bmp;
    EXPECT_EQ(bmp.Probe(Bytes(13, 'B')), 1);
    Bytes bm(20, 0);
    bm[0] = 'B', bm[1] = 'M';
    EXPECT_EQ(bmp.Probe(bm), 0);
    EXPECT_EQ(bmp.Load(bm), 3);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    EXPECT_EQ(bmp.Probe(png), 2);
}

// Files saved under a relative name land in the scratch directory, so dir_ has to exist before the
// first Save.
class BitmapSave : public ::testing::Test {
protected:
    // The hook is global to the platform layer. Clearing it here keeps it out of later tests even
    // when an assertion ends a test early.
    void TearDown() override { platform::SetReplaceHook({}); }
    qeltest::ScratchDir dir_;
    qeltest::LogCapture log_;
};

// A row of 84 * 3 = 252 bytes is already a multiple of 4 and needs no padding. 63 rows give 15876
// bytes, and the 54 header bytes make 15930. The offsets read are those of the BMP headers: file
// size at 2, pixel start at 10, info header size at 14, bits per pixel at 28.
TEST_F(BitmapSave, ThumbnailFileHasTheSizeInItsHeader) {
    CImageFileBitmap thumb;
    ASSERT_EQ(thumb.Create(84, 63, PF_R8G8B8), 0);
    EXPECT_EQ(imagetest::Pitch(thumb), 252);
    ASSERT_EQ(thumb.Save("thumb000.dat"), 0);
    Bytes file = FileBytes(dir_, "thumb000.dat");
    ASSERT_EQ(file.size(), 15930u);
    EXPECT_EQ(LoadLE32(file.data() + 2), 15930u);
    EXPECT_EQ(LoadLE32(file.data() + 10), 54u);
    EXPECT_EQ(LoadLE32(file.data() + 14), 40u);
    EXPECT_EQ(LoadLE16(file.data() + 28), 24u);
}

TEST_F(BitmapSave, SavedImagesLoadBackUnchanged) {
    for (PIXELFORMAT format : {PF_R8G8B8, PF_P8, PF_A8R8G8B8}) {
        qeltest::MessageBoxAnswer box(platform::IDNO);  // 32 bits are reported on load
        CImageFileBitmap image;
        ASSERT_EQ(image.Create(5, 3, format), 0);
        std::shared_ptr<ISurfaceBufferInfo> info;
        image.Lock(info);
        // Five pixels are padded in two of the formats: 15 bytes to 16 and 5 to 8. Taking the
        // pitch makes the comparison cover the padding too, so those bytes must survive the round
        // trip as well.
        const std::size_t bytes = static_cast<std::size_t>(info->GetPitch()) * 3;
        Bytes pixels = qeltest::image::Pattern(bytes, format);
        std::memcpy(info->GetBits(), pixels.data(), bytes);
        // Only a paletted image has a palette to fill. The surface hands it out as const, hence
        // the cast for writing.
        if (info->GetPalette()) {
            std::memcpy(const_cast<std::uint8_t*>(info->GetPalette()),
                        qeltest::image::Pattern(kPaletteBytes, 9).data(), kPaletteBytes);
        }
        image.Unlock();
        ASSERT_EQ(image.Save("out.bmp"), 0);

        CImageFileBitmap back;
        ASSERT_EQ(back.Load(FileBytes(dir_, "out.bmp")), 0) << format;
        EXPECT_EQ(back.GetWidth(), 5);
        EXPECT_EQ(back.GetHeight(), 3);
        EXPECT_EQ(back.GetFormat(), format == PF_A8R8G8B8 ? PF_A8R8G8B8 : format);
        std::shared_ptr<ISurfaceBufferInfo> again;
        back.Lock(again);
        EXPECT_EQ(Bytes(again->GetBits(), again->GetBits() + bytes), pixels) << format;
        back.Unlock();
        if (format == PF_P8) {
            Bytes file = FileBytes(dir_, "out.bmp");
            // 54 header bytes and 1024 palette bytes put the pixels at 1078. A saved palette is
            // always full, so the colour count at 46 is 256 and not 0.
            EXPECT_EQ(LoadLE32(file.data() + 10), 1078u);
            EXPECT_EQ(LoadLE32(file.data() + 2), file.size());
            EXPECT_EQ(LoadLE32(file.data() + 46), 256u);
            EXPECT_EQ(imagetest::Palette(back), qeltest::image::Pattern(kPaletteBytes, 9));
        }
    }
}

// Save must not write over the old file directly: with the replacing step made to fail, the
// earlier content has to be intact. A player's save slot thus keeps its thumbnail when a new one
// cannot be put in place.
TEST_F(BitmapSave, FailureAnswersOneAndKeepsTheEarlierFile) {
    dir_.WriteFile("thumb001.dat", "earlier");
    CImageFileBitmap image;
    image.Create(4, 4, PF_R8G8B8);
    platform::SetReplaceHook([](const std::string&, const std::string&) { return false; });
    EXPECT_EQ(image.Save("thumb001.dat"), 1);
    EXPECT_EQ(dir_.ReadFile("thumb001.dat"), "earlier");
    // Cleared first, so that the next failure comes from opening the file and not from the hook.
    platform::SetReplaceHook({});

    EXPECT_EQ(image.Save("missing/thumb.dat"), 1);  // cannot be opened
    EXPECT_EQ(log_.Count(SJIS("ファイルのオープンに失敗")), 1);

    qeltest::MessageBoxAnswer box(platform::IDNO);
    // An image that was never created is reported by a message box, and no empty file may be left
    // behind.
    CImageFileBitmap empty;
    EXPECT_EQ(empty.Save("empty.bmp"), 1);
    EXPECT_EQ(box.Count(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "empty.bmp"));
}

// The size getters report an image without a surface but still return the stored numbers: 0 before
// the first Create, and the old height of 2 after Release. A size out of range makes Create answer
// 1.
TEST(BitmapSurface, EmptyImageReportsAndKeepsItsStoredSize) {
    qeltest::MessageBoxAnswer box(platform::IDNO);
    CImageFileBitmap bmp;
    EXPECT_EQ(bmp.GetWidth(), 0);
    EXPECT_EQ(box.Count(), 1);
    EXPECT_NE(FromSjis(box.LastText()).find("まだ作成されていません"), std::string::npos);
    bmp.Create(6, 2, PF_R8G8B8);
    bmp.Release();
    EXPECT_EQ(bmp.GetHeight(), 2);
    EXPECT_EQ(box.Count(), 2);
    EXPECT_EQ(bmp.Create(0, 2, PF_R8G8B8), 1);
    EXPECT_EQ(bmp.Create(20000, 2, PF_R8G8B8), 1);
}

}  // namespace

namespace {

// The save slot's thumbnail: the game area reduced into an 84 x 63 BMP,
// whose rows the file stores bottom row first.
TEST(BitmapThumbnail, AreaAverageIntoTheBitmapAndSave) {
    qeltest::ScratchDir dir;
    CSurfaceBufferMemory screen;
    screen.Create(640, 480, PF_X8R8G8B8);
    std::shared_ptr<ISurfaceBufferInfo> info;
    screen.Lock(info);
    for (int y = 0; y < 480; ++y) {
        std::memset(info->GetLine(y), y < 240 ? 0x20 : 0xC0, 640 * 4);  // top half dark
    }
    screen.Unlock();
    CImageFileBitmap thumb;
    ASSERT_EQ(thumb.Create(84, 63, PF_R8G8B8), 0);
    ASSERT_EQ(CPlaneTransiter::SmoothTransit(&thumb, nullptr, &screen, nullptr), 0);
    ASSERT_EQ(thumb.Save("thumb999.dat"), 0);
    Bytes file = FileBytes(dir, "thumb999.dat");
    ASSERT_EQ(file.size(), 15930u);
    EXPECT_EQ(file[54], 0xC0);             // the file's first row is the picture's last
    // Rows are 252 bytes long, so the last of the 63 begins at 54 + 62 * 252 = 15678.
    EXPECT_EQ(file[54 + 62 * 252], 0x20);  // and its last row the picture's first
}

}  // namespace
