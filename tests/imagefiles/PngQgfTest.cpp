/*
 * Checks the PNG and QGF readers against files built in memory, and the PNG writer against its own
 * reader. Known rows go through an encoder into Load, and the result is read back through Lock,
 * where pixels lie blue first and rows top down without padding. Damaged, oversized or truncated
 * files must come back as error codes, with no crash and no large allocation. The save tests work
 * with relative names inside a scratch directory and read the written file back from there.
 */
#include <gtest/gtest.h>

#include <string>

#include "ImageTestSupport.h"
#include "LogCapture.h"
#include "PngEncoder.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/ImageFile/QelImageFilePNG.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileQGF.h"
#include "platform/system/FileSystem.h"

using namespace QelSDK;
using imagetest::PngRecipe;
using qeltest::image::Bytes;
using qeltest::image::MakeQgf;
using qeltest::image::Pattern;

namespace {

// Eight-bit RGB with three bytes per pixel and no row padding, as EncodePng expects. Width is
// widened before the multiplication so that the product is computed in size_t.
PngRecipe Rgb(int width, int height) {
    PngRecipe s;
    s.width = width, s.height = height;
    s.rows = Pattern(static_cast<std::size_t>(width) * height * 3);
    return s;
}

TEST(PngRead, RgbRowsArePackedTopDownBlueFirst) {
    PngRecipe recipe = Rgb(3, 2);
    CImageFilePNG png;
    ASSERT_EQ(png.Load(imagetest::EncodePng(recipe)), 0);
    EXPECT_EQ(png.GetWidth(), 3);
    EXPECT_EQ(png.GetFormat(), PF_R8G8B8);
    // Three pixels of three bytes give 9, so rows are not rounded up to a multiple of four.
    EXPECT_EQ(imagetest::Pitch(png), 9);
    const Bytes& r = recipe.rows;
    // The first pixel is r[0..2] in red, green, blue order and comes back reversed. Row 1 starts
    // at byte 3 * 3 = 9, so its first pixel is r[9..11].
    EXPECT_EQ(imagetest::Row(png, 0, 3), (Bytes{r[2], r[1], r[0]}));
    EXPECT_EQ(imagetest::Row(png, 1, 3), (Bytes{r[11], r[10], r[9]}));
    EXPECT_TRUE(imagetest::Palette(png).empty());
}

TEST(PngRead, AlphaGivesA8R8G8B8) {
    PngRecipe recipe;
    recipe.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    recipe.width = 2, recipe.height = 1;
    recipe.rows = {10, 20, 30, 40, 50, 60, 70, 80};
    CImageFilePNG png;
    ASSERT_EQ(png.Load(imagetest::EncodePng(recipe)), 0);
    EXPECT_EQ(png.GetFormat(), PF_A8R8G8B8);
    // Only the colour bytes swap places: 10, 20, 30, 40 becomes 30, 20, 10, 40, with alpha still
    // last.
    EXPECT_EQ(imagetest::Row(png, 0, 8), (Bytes{30, 20, 10, 40, 70, 60, 50, 80}));
}

TEST(PngRead, PaletteImagesKeepTheFilesColoursIn256Entries) {
    PngRecipe recipe;
    recipe.colorType = PNG_COLOR_TYPE_PALETTE;
    recipe.width = 4, recipe.height = 1;
    recipe.palette = {255, 0, 0, 0, 255, 0, 1, 2, 3};
    recipe.rows = {2, 1, 0, 2};
    CImageFilePNG png;
    ASSERT_EQ(png.Load(imagetest::EncodePng(recipe)), 0);
    EXPECT_EQ(png.GetFormat(), PF_P8);
    EXPECT_EQ(imagetest::Row(png, 0, 4), (Bytes{2, 1, 0, 2}));
    Bytes palette = imagetest::Palette(png);
    ASSERT_EQ(palette.size(), static_cast<std::size_t>(kPaletteBytes));
    // Each file entry of three bytes becomes four: blue, green, red and an opaque 255. The entry
    // 1, 2, 3 therefore reads 3, 2, 1, 255. Entries the file does not define stay zero, their
    // fourth byte included.
    EXPECT_EQ(Bytes(palette.begin(), palette.begin() + 12),
              (Bytes{0, 0, 255, 255, 0, 255, 0, 255, 3, 2, 1, 255}));
    EXPECT_EQ(Bytes(palette.begin() + 12, palette.end()), Bytes(kPaletteBytes - 12, 0));
}

TEST(PngRead, KindsOutsideEightBitColourAreRefused) {
    struct Case {
        const char* what;
        int colorType, bitDepth;
        bool interlace;
        int bytesPerPixel;
        int result;
    } cases[] = {
        {"16-bit RGB", PNG_COLOR_TYPE_RGB, 16, false, 6, 2},
        {"4-bit palette", PNG_COLOR_TYPE_PALETTE, 4, false, 1, 2},
        {"interlaced", PNG_COLOR_TYPE_RGB, 8, true, 3, 3},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false, 1, 4},
        {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, 2, 4},
    };
    // The codes tell the causes apart: 2 for the bit depth, 3 for interlacing, 4 for the colour
    // type. The 4-bit case supplies more row bytes than it needs, which is harmless because the
    // encoder steps by libpng's own row size, 2 bytes for 4 pixels.
    for (const Case& c : cases) {
        PngRecipe recipe;
        recipe.colorType = c.colorType, recipe.bitDepth = c.bitDepth,
        recipe.interlace = c.interlace;
        recipe.width = 4, recipe.height = 2;
        recipe.rows = Bytes(4 * 2 * c.bytesPerPixel, 1);
        if (c.colorType == PNG_COLOR_TYPE_PALETTE) recipe.palette = {1, 2, 3, 4, 5, 6};
        CImageFilePNG png;
        EXPECT_EQ(png.Load(imagetest::EncodePng(recipe)), c.result) << c.what;
    }
}

TEST(PngRead, DamagedDataIsAFailureNotAnAbort) {
    const Bytes file = imagetest::EncodePng(Rgb(16, 16));
    CImageFilePNG png;
    // Every prefix that lacks part of the image data fails; the end chunk
    // (12 bytes) is not read.
    imagetest::ExpectEveryPrefixRefused(png, file, file.size() - 12);
    // Offset 20 lies in the header's height field and 40 in the type of the chunk that follows the
    // header. The last offset hits the final four data bytes, which come before a 4-byte checksum
    // and the 12-byte end chunk. No checksum is recomputed after the change.
    for (std::size_t at : {std::size_t{20}, std::size_t{40}, file.size() - 20}) {
        Bytes bad = file;
        bad[at] ^= 0x5A;
        EXPECT_EQ(png.Load(bad), CImageFilePNG::kDamaged) << at;
    }
}

TEST(PngRead, HostileHeaderSizesAreRefusedBeforeTheAllocation) {
    const std::uint32_t sizes[][2] = {{0, 16},    {16, 0},        {0x7FFFFFFF, 1}, {0x80000000, 1},
                                      {16385, 1}, {65535, 65535}, {16384, 4096},   {8192, 8192}};
    for (const auto& size : sizes) {
        Bytes file = imagetest::EncodePng(Rgb(16, 16));
        // SetPngSize also renews the header's checksum, so the refusal has to come from the sizes
        // or the data and not from a checksum mismatch.
        imagetest::SetPngSize(file, size[0], size[1]);
        CImageFilePNG png;
        EXPECT_NE(png.Load(file), 0) << size[0] << "x" << size[1];
    }
}

TEST(PngProbe, SignatureOnly) {
    CImageFilePNG png;
    const Bytes file = imagetest::EncodePng(Rgb(1, 1));
    // Seven bytes are too short for the 8-byte signature and give 1; enough bytes with the wrong
    // content give 2.
    EXPECT_EQ(png.Probe(Bytes(file.begin(), file.begin() + 7)), 1);
    EXPECT_EQ(png.Probe(Bytes(file.begin(), file.begin() + 8)), 0);
    EXPECT_EQ(png.Probe(Bytes(20, 'B')), 2);
}

// Gives each save test its own scratch directory. The replace hook outlives the fixture object, so
// TearDown clears it even when a test returns early, or later tests would inherit it.
class PngSave : public ::testing::Test {
protected:
    void TearDown() override { platform::SetReplaceHook({}); }
    Bytes Saved(const std::string& name) {
        std::string s = dir_.ReadFile(name);
        return Bytes(s.begin(), s.end());
    }
    qeltest::ScratchDir dir_;
    qeltest::LogCapture log_;
};

TEST_F(PngSave, SavedImagesLoadBackUnchanged) {
    for (PIXELFORMAT format : {PF_R8G8B8, PF_A8R8G8B8}) {
        CImageFilePNG image;
        ASSERT_EQ(image.Create(5, 3, format), 0);
        std::shared_ptr<ISurfaceBufferInfo> info;
        image.Lock(info);
        // The byte count comes from the first image's pitch and is used again to read the reloaded
        // one, so the comparison relies on both having the same pitch.
        const std::size_t bytes = static_cast<std::size_t>(info->GetPitch()) * 3;
        const Bytes pixels = Pattern(bytes, format);
        std::memcpy(info->GetBits(), pixels.data(), bytes);
        image.Unlock();
        ASSERT_EQ(image.Save("out.png"), 0);
        CImageFilePNG back;
        ASSERT_EQ(back.Load(Saved("out.png")), 0);
        EXPECT_EQ(back.GetWidth(), 5);
        EXPECT_EQ(back.GetHeight(), 3);
        EXPECT_EQ(back.GetFormat(), format);
        back.Lock(info);
        EXPECT_EQ(Bytes(info->GetBits(), info->GetBits() + bytes), pixels) << format;
        back.Unlock();
    }
}

TEST_F(PngSave, UnusedByteOfX8R8G8B8IsWrittenOpaque) {
    CImageFilePNG image;
    image.Create(2, 1, PF_X8R8G8B8);
    std::shared_ptr<ISurfaceBufferInfo> info;
    image.Lock(info);
    // The fourth bytes, 0 and 7, are different on purpose: both must turn into 255, which shows
    // that the unused byte is neither copied nor tested for zero.
    const std::uint8_t pixels[8] = {1, 2, 3, 0, 4, 5, 6, 7};
    std::memcpy(info->GetBits(), pixels, 8);
    image.Unlock();
    ASSERT_EQ(image.Save("x8.png"), 0);
    CImageFilePNG back;
    ASSERT_EQ(back.Load(Saved("x8.png")), 0);
    EXPECT_EQ(back.GetFormat(), PF_A8R8G8B8);
    EXPECT_EQ(imagetest::Row(back, 0, 8), (Bytes{1, 2, 3, 255, 4, 5, 6, 255}));
}

TEST_F(PngSave, OtherFormatsAndFailuresWriteNothing) {
    dir_.WriteFile("keep.png", "earlier");
    qeltest::MessageBoxAnswer box(platform::IDNO);
    CImageFilePNG palette;
    palette.Create(2, 2, PF_P8);
    EXPECT_EQ(palette.Save("keep.png"), 1);
    EXPECT_EQ(box.Count(), 1);
    EXPECT_NE(FromSjis(box.LastText()).find("対応していません 7"), std::string::npos);

    CImageFilePNG image;
    image.Create(2, 2, PF_R8G8B8);
    // Makes the replacement of the target file fail. Save must then answer 1 and leave the earlier
    // content in place, so new data may not be written straight over the old file.
    platform::SetReplaceHook([](const std::string&, const std::string&) { return false; });
    EXPECT_EQ(image.Save("keep.png"), 1);
    platform::SetReplaceHook({});
    EXPECT_EQ(dir_.ReadFile("keep.png"), "earlier");
    EXPECT_EQ(image.Save("no/such/folder.png"), 1);

    // Neither Create nor Load has run, so there are no pixels to write and not even an empty file
    // may appear.
    CImageFilePNG empty;
    EXPECT_EQ(empty.Save("empty.png"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "empty.png"));
}

// The uncompressed content of a QGF: for 8 bits a palette and then one byte per pixel, otherwise
// only pixels. For example, 3 x 2 at 24 bits gives 18 bytes.
Bytes QgfBody(int width, int height, int bits) {
    return Pattern((bits == 8 ? kPaletteBytes : 0) +
                   static_cast<std::size_t>(width) * height * (bits / 8));
}

TEST(QgfRead, BitsGiveTheirFormatsAndTheEightBitPaletteComesFirst) {
    const std::pair<int, PIXELFORMAT> kinds[] = {{8, PF_A8P8}, {24, PF_R8G8B8}, {32, PF_A8R8G8B8}};
    for (auto [bits, format] : kinds) {
        const Bytes body = QgfBody(3, 2, bits);
        CImageFileQGF qgf;
        ASSERT_EQ(qgf.Load(MakeQgf(3, 2, bits, body)), 0) << bits;
        EXPECT_EQ(qgf.GetFormat(), format);
        EXPECT_EQ(qgf.GetWidth(), 3);
        const std::size_t palette = bits == 8 ? kPaletteBytes : 0;
        // Gives 3, 9 and 12 bytes for the three depths. Row 1 is compared because it lies in the
        // right place only if both the palette size and the pitch are right.
        const std::size_t row = 3 * bits / 8;
        EXPECT_EQ(imagetest::Pitch(qgf), static_cast<int>(row));
        EXPECT_EQ(imagetest::Row(qgf, 1, row),
                  Bytes(body.begin() + palette + row, body.begin() + palette + 2 * row));
        if (bits == 8) {
            EXPECT_EQ(imagetest::Palette(qgf), Bytes(body.begin(), body.begin() + kPaletteBytes));
        } else {
            EXPECT_TRUE(imagetest::Palette(qgf).empty());
        }
    }
}

TEST(QgfRead, HostileHeadersAndDamagedBodiesAreRefused) {
    const Bytes body = QgfBody(4, 4, 24);
    // A small file whose body truly inflates to a mebibyte, far past what
    // 4 x 4 pixels need: the block would be sized by the claim.
    Bytes bloated = body;
    bloated.resize(1 << 20, 0);
    // The pixels need 4 * 4 * 3 = 48 bytes. A declared size of 47 is refused and 58 accepted,
    // while 40 real bytes declared as 48 are refused once the body falls short. Code 4 stands for
    // the bit depth and 5 for sizes that do not fit.
    struct Case {
        const char* what;
        Bytes file;
        int result;
    } cases[] = {
        {"16 bits", MakeQgf(4, 4, 16, body), 4},
        {"width 0", MakeQgf(0, 4, 24, body), 5},
        {"height -1", MakeQgf(4, -1, 24, body), 5},
        {"65535 x 65535", MakeQgf(65535, 65535, 24, body), 5},
        {"inflated size below the pixels", MakeQgf(4, 4, 24, body, 47), 5},
        {"inflated size 2^32-1", MakeQgf(4, 4, 24, body, 0xFFFFFFFF), 5},
        {"8192 x 8192 from a small body", MakeQgf(8192, 8192, 32, body, 8192ll * 8192 * 4), 5},
        {"body shorter than the pixels",
         MakeQgf(4, 4, 24, Bytes(body.begin(), body.begin() + 40), 48), 5},
        {"a declared size past a whole body is harmless", MakeQgf(4, 4, 24, body, 58), 0},
        {"a body inflating to a mebibyte for 48 bytes of pixels", MakeQgf(4, 4, 24, bloated), 5},
    };
    for (const Case& c : cases) {
        CImageFileQGF qgf;
        EXPECT_EQ(qgf.Load(c.file), c.result) << c.what;
    }
    Bytes damaged = MakeQgf(4, 4, 24, body);
    // Byte 140 lies behind the 128 bytes that Probe asks for, so the header stays intact and the
    // compressed body is what fails, with code 2.
    damaged[140] ^= 0xFF;
    CImageFileQGF qgf;
    EXPECT_EQ(qgf.Load(damaged), 2);
    const Bytes file = MakeQgf(4, 4, 24, body);
    // Unlike a PNG, this format has no trailing part that may be absent: losing even the last byte
    // must fail.
    imagetest::ExpectEveryPrefixRefused(qgf, file, file.size());
    EXPECT_EQ(qgf.Probe(Bytes(file.begin(), file.begin() + 127)), 1);
    EXPECT_EQ(qgf.Probe(Bytes(file.begin(), file.begin() + 128)), 0);
    Bytes other = file;
    other[0] = 'q';
    EXPECT_EQ(qgf.Probe(other), 2);
    // Load folds a failed recognition into its own code 1, while Probe answers 2 for the same
    // bytes.
    EXPECT_EQ(qgf.Load(other), 1);
}

TEST(QgfWrite, IsNotBuiltAndSaysSo) {
    qeltest::ScratchDir dir;
    qeltest::MessageBoxAnswer box(platform::IDNO);
    CImageFileQGF qgf;
    ASSERT_EQ(qgf.Load(MakeQgf(2, 2, 24, QgfBody(2, 2, 24))), 0);
    EXPECT_EQ(qgf.Save("out.qgf"), 1);
    EXPECT_EQ(qgf.Create(2, 2, PF_R8G8B8), 1);
    // One box from Save and one from Create. Having an image loaded makes no difference to Save.
    EXPECT_EQ(box.Count(), 2);
    EXPECT_NE(FromSjis(box.LastText()).find("未実装です"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
