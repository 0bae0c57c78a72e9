/*
 * Checks the PSD reader with documents assembled from recipes: the merged composite, the separate
 * layers and the refusal of unsupported or malformed input. A test fills a recipe, MakePsd turns
 * it into bytes, and the fixture's reader loads them. PSD stores each colour as its own plane, so
 * the expected values show how the planes are woven into blue, green, red and, where present,
 * alpha. Reports arrive as message boxes, which the fixture answers with No and counts over the
 * whole test.
 */
#include <gtest/gtest.h>

#include <string>

#include "ImageTestSupport.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/ImageFile/QelImageFilePhotoShopDocument.h"

using namespace QelSDK;
using qeltest::image::Bytes;
using qeltest::image::MakePsd;
using qeltest::image::PackLiteral;
using qeltest::image::PsdChannelRecipe;
using qeltest::image::PsdLayerRecipe;
using qeltest::image::PsdRecipe;

namespace {

// The planes of a raw composite: one row per plane.
PsdRecipe RawComposite() {
    PsdRecipe s;
    s.compositeRows = {{10, 20}, {30, 40}, {50, 60}};
    return s;
}

// Splits four bytes into two rows of two; the input must hold at least two bytes for the split to
// be valid. The ids used here are 0 red, 1 green, 2 blue and -1 transparency.
PsdChannelRecipe RawChannel(std::int16_t id, Bytes rows2x2) {
    PsdChannelRecipe c;
    c.id = id;
    c.rows = {Bytes(rows2x2.begin(), rows2x2.begin() + 2),
              Bytes(rows2x2.begin() + 2, rows2x2.end())};
    return c;
}

PsdLayerRecipe Layer2x2(std::vector<PsdChannelRecipe> channels) {
    PsdLayerRecipe l;
    // Bottom and right are exclusive: 3 - 1 and 4 - 2 give two rows and two columns, matching
    // RawChannel. Top and left differ so that swapped fields show up.
    l.top = 1, l.left = 2, l.bottom = 3, l.right = 4;
    l.channels = std::move(channels);
    return l;
}

// One reader serves every load within a test, so a later Load also has to cope with what an
// earlier one left behind.
class Psd : public ::testing::Test {
protected:
    int Load(const PsdRecipe& recipe) { return psd_.Load(MakePsd(recipe)); }
    // Needs a loaded image, since the lock result is not checked. The bytes are copied out before
    // Unlock, while the pointer is still valid.
    Bytes Pixels() {
        std::shared_ptr<ISurfaceBufferInfo> info;
        psd_.Lock(info);
        const std::size_t n = static_cast<std::size_t>(info->GetPitch()) * info->GetHeight();
        Bytes out(info->GetBits(), info->GetBits() + n);
        psd_.Unlock();
        return out;
    }
    CImageFilePhotoShopDocument psd_;
    qeltest::MessageBoxAnswer box_{platform::IDNO};
};

TEST_F(Psd, RawCompositePlanesInterleaveBlueGreenRed) {
    ASSERT_EQ(Load(RawComposite()), 0);
    EXPECT_EQ(psd_.GetFormat(), PF_R8G8B8);
    EXPECT_EQ(psd_.GetWidth(), 2);
    // The planes are red 10, 20, green 30, 40 and blue 50, 60. Pixel 0 takes the first byte of
    // each in reverse plane order: 50, 30, 10.
    EXPECT_EQ(Pixels(), (Bytes{50, 30, 10, 60, 40, 20}));
    EXPECT_EQ(box_.Count(), 0);
}

TEST_F(Psd, NegativeLayerCountGivesTheCompositeItsTransparency) {
    PsdRecipe recipe = RawComposite();
    recipe.channels = 4;
    recipe.transparency = true;
    // The transparency mark is the sign of the layer count, and zero has no sign, so at least one
    // layer is needed, even an empty one.
    recipe.layers = {Layer2x2({})};
    recipe.layers[0].top = recipe.layers[0].bottom = 0;  // an empty layer
    recipe.compositeRows.push_back({70, 80});
    ASSERT_EQ(Load(recipe), 0);
    EXPECT_EQ(psd_.GetFormat(), PF_A8R8G8B8);
    EXPECT_EQ(Pixels(), (Bytes{50, 30, 10, 70, 60, 40, 20, 80}));
}

TEST_F(Psd, PackedCompositeTakesItsRowsAfterTheTableOfEveryChannel) {
    PsdRecipe recipe;
    recipe.channels = 4;  // a fourth channel in the file, but no transparency
    recipe.compression = 1;
    recipe.height = 2;
    // Rows are stored plane by plane, two per channel: red 1 to 4, green 5 to 8, blue 9 to 12. A
    // table with the length of each row comes first and covers the unused fourth channel too, 8
    // entries in all. Counting only three channels would start the rows two entries too early.
    recipe.compositeRows = {PackLiteral({1, 2}),   PackLiteral({3, 4}),  PackLiteral({5, 6}),
                            PackLiteral({7, 8}),   PackLiteral({9, 10}), PackLiteral({11, 12}),
                            PackLiteral({13, 14}), PackLiteral({15, 16})};
    ASSERT_EQ(Load(recipe), 0);
    EXPECT_EQ(psd_.GetFormat(), PF_R8G8B8);
    EXPECT_EQ(Pixels(), (Bytes{9, 5, 1, 10, 6, 2, 11, 7, 3, 12, 8, 4}));
}

TEST_F(Psd, LayersKeepTheirPixelsNamesBlendModesAndBlocks) {
    PsdRecipe recipe = RawComposite();
    // Transparency comes first in the file but last in a pixel, so channels must be placed by id
    // and not by position.
    PsdLayerRecipe first =
        Layer2x2({RawChannel(-1, {1, 2, 3, 4}), RawChannel(0, {5, 6, 7, 8}),
                  RawChannel(1, {9, 10, 11, 12}), RawChannel(2, {13, 14, 15, 16})});
    first.blend = "mul ";
    first.opacity = 128;
    first.name = "abc";  // 1 + 3 bytes: no padding
    first.extra = {{"luni", {1, 2, 3, 4}}, {"lyid", {0, 0, 0, 9}}};
    PsdLayerRecipe second = Layer2x2({RawChannel(0, {1, 1, 1, 1})});
    second.blend = "lum ";
    second.name = "longer";  // 1 + 6 bytes: one byte of padding
    second.extra = {{"lsct", {5}}};
    // A layer with no channels, no name and a blend key the reader does not know; it must still
    // load, with blend mode -1.
    PsdLayerRecipe third = Layer2x2({});
    third.blend = "xxxx";
    third.name = "";
    recipe.layers = {first, second, third};
    ASSERT_EQ(Load(recipe), 0);

    const auto& layers = psd_.GetLayers();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].name, "abc");
    EXPECT_EQ(layers[0].blendMode, 7);
    EXPECT_EQ(layers[0].opacity, 128);
    EXPECT_EQ(layers[0].rect.left, 2);
    EXPECT_EQ(layers[0].rect.bottom, 3);
    ASSERT_EQ(layers[0].extra.size(), 2u);
    // The key is four characters without a terminator, so the length has to be given.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(layers[0].extra[1].key), 4), "lyid");
    EXPECT_EQ(layers[0].extra[1].data, (Bytes{0, 0, 0, 9}));
    EXPECT_EQ(layers[1].name, "longer");
    EXPECT_EQ(layers[1].blendMode, 6);
    ASSERT_EQ(layers[1].extra.size(), 1u);
    EXPECT_EQ(layers[1].extra[0].data, (Bytes{5}));
    EXPECT_EQ(layers[2].blendMode, -1);

    // GetLayers hands out const layers, but reading the pixels needs Lock on a non-const surface.
    // The surface is only read here.
    auto& surface = const_cast<CSurfaceBufferMemory&>(layers[0].surface);
    EXPECT_EQ(surface.GetWidth(), 2);
    EXPECT_EQ(surface.GetFormat(), PF_A8R8G8B8);
    std::shared_ptr<ISurfaceBufferInfo> info;
    surface.Lock(info);
    // Pixel 0 takes the first byte of each channel: blue 13, green 9, red 5, transparency 1.
    EXPECT_EQ(Bytes(info->GetBits(), info->GetBits() + 16),
              (Bytes{13, 9, 5, 1, 14, 10, 6, 2, 15, 11, 7, 3, 16, 12, 8, 4}));
    surface.Unlock();
    EXPECT_EQ(Pixels(), (Bytes{50, 30, 10, 60, 40, 20}));
    EXPECT_EQ(box_.Count(), 0);
}

TEST_F(Psd, MaskChannelsAreReportedAndSkippedByTheirLengths) {
    PsdRecipe recipe = RawComposite();
    PsdChannelRecipe mask;
    mask.id = -2;
    // Five bytes match the mask's rectangle, 1 high and 6 - 1 = 5 wide, while the layer's own
    // plane has four. Skipping by the layer's size would leave the next channel one byte off.
    mask.rows = {Bytes(5, 0xAA)};  // a mask of another size than the layer
    PsdLayerRecipe masked = Layer2x2({mask, RawChannel(0, {1, 2, 3, 4})});
    masked.mask = true;
    masked.maskTop = 1, masked.maskLeft = 1, masked.maskBottom = 2, masked.maskRight = 6;
    PsdChannelRecipe packed;
    packed.id = 1;
    packed.compression = 1;
    // In PackBits a count byte of 0xFF means -1, and 1 - (-1) = 2 copies of the next byte.
    packed.rows = {PackLiteral({7, 8}), {0xFF, 9}};  // a literal row, then a run of two 9s
    recipe.layers = {masked, Layer2x2({packed})};
    ASSERT_EQ(Load(recipe), 0);
    EXPECT_EQ(box_.Count(), 1);
    EXPECT_NE(FromSjis(box_.LastText()).find("認識できないチャンネルです"), std::string::npos);
    const auto& layers = psd_.GetLayers();
    EXPECT_EQ(layers[0].maskRect.left, 1);
    EXPECT_EQ(layers[0].maskRect.right, 6);
    auto& second = const_cast<CSurfaceBufferMemory&>(layers[1].surface);
    std::shared_ptr<ISurfaceBufferInfo> info;
    second.Lock(info);
    // Only green, the second byte of each pixel, is supplied. The others stay zero, and that
    // includes alpha: a missing transparency channel does not make the layer opaque.
    EXPECT_EQ(Bytes(info->GetBits(), info->GetBits() + 16),
              (Bytes{0, 7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0, 9, 0, 0}));
    second.Unlock();
}

TEST_F(Psd, ExtraDataLongerThanItsBlocksRepositionsTheNextRecord) {
    PsdRecipe recipe = RawComposite();
    PsdLayerRecipe first = Layer2x2({RawChannel(0, {1, 2, 3, 4})});
    first.extra = {{"luni", Bytes(2, 0)}};
    PsdLayerRecipe second = Layer2x2({RawChannel(2, {5, 6, 7, 8})});
    second.name = "second";
    recipe.layers = {first, second};
    Bytes file = MakePsd(recipe);
    ASSERT_EQ(psd_.Load(file), 0);
    // The name reads correctly only if the second record was taken up at its true start.
    EXPECT_EQ(psd_.GetLayers()[1].name, "second");
}

TEST_F(Psd, DocumentsOutsideEightBitRgbAnswerFailureAfterTheirReports) {
    PsdRecipe grey = RawComposite();
    grey.mode = 1;
    EXPECT_EQ(Load(grey), CImageFilePhotoShopDocument::kNotRead);
    EXPECT_EQ(box_.Count(), 1);
    EXPECT_NE(FromSjis(box_.LastText()).find("RGB形式のみ対応しています"), std::string::npos);
    grey.layers = {Layer2x2({RawChannel(0, {1, 2, 3, 4})})};
    EXPECT_EQ(Load(grey), CImageFilePhotoShopDocument::kNotRead);
    // The count runs on from the first load: one box there and two more for the same document with
    // a layer.
    EXPECT_EQ(box_.Count(), 3);
    EXPECT_NE(FromSjis(box_.LastText()).find("RGB以外対応していません"), std::string::npos);

    PsdRecipe deep = RawComposite();
    deep.depth = 16;
    EXPECT_EQ(Load(deep), CImageFilePhotoShopDocument::kNotRead);
    PsdRecipe large = RawComposite();
    large.version = 2;
    EXPECT_EQ(Load(large), CImageFilePhotoShopDocument::kNotRead);
    std::shared_ptr<ISurfaceBufferInfo> info;
    EXPECT_NE(psd_.Lock(info), 0);  // nothing kept
}

TEST_F(Psd, HostileFieldsAreRefusedWithoutLargeAllocations) {
    // Each case starts from a valid document and changes it in one respect, so a refusal can be
    // traced to that change.
    auto with = [](auto change) {
        PsdRecipe s = RawComposite();
        change(s);
        return MakePsd(s);
    };
    Bytes hugeChannelCount = with([](PsdRecipe& s) { s.layers = {Layer2x2({})}; });
    // The record's channel count sits right after its rectangle.
    const std::size_t record = 26 + 4 + 4 + 4 + 4 + 2;
    // The sum covers the 26-byte file header, four 4-byte section lengths and the 2-byte layer
    // count, so the record starts at 44. Its rectangle takes 16 bytes, which puts the channel
    // count at 60 and 61; two 0xFF bytes make it 65535.
    hugeChannelCount[record + 16] = hugeChannelCount[record + 17] = 0xFF;

    // Code 2 goes with data or lengths that run past the file, 3 with too few channels, 4 with
    // impossible dimensions and 5 with pixel data that cannot fill the image. A layer count of
    // -32768 is the one 16-bit value whose magnitude does not fit in 16 signed bits.
    struct Case {
        const char* what;
        Bytes file;
        int result;
    } cases[] = {
        {"width 0", with([](PsdRecipe& s) { s.width = 0; }), 4},
        {"65535 x 65535", with([](PsdRecipe& s) { s.width = s.height = 65535; }), 4},
        {"width 2^31", with([](PsdRecipe& s) { s.width = 0x80000000; }), 4},
        {"8192 x 8192 raw without its planes",
         with([](PsdRecipe& s) { s.width = s.height = 8192; }), 2},
        {"8192 x 8192 from empty packed rows", with([](PsdRecipe& s) {
             // The rows are present but empty, so the table is complete while 8192 * 8192 * 3
             // bytes of pixels, 192 MiB, have nothing behind them.
             s.width = s.height = 8192, s.compression = 1;
             s.compositeRows.assign(3 * 8192, Bytes{});
         }),
         5},
        {"composite compression 2", with([](PsdRecipe& s) { s.compression = 2; }), 5},
        {"layer count -32768 without records",
         with([](PsdRecipe& s) { s.layerCount = 32768, s.transparency = true; }), 2},
        {"channel count 65535", hugeChannelCount, 2},
        {"channel length 2^32-1", with([](PsdRecipe& s) {
             PsdChannelRecipe c = RawChannel(0, {1, 2, 3, 4});
             c.length = 0xFFFFFFFF;
             s.layers = {Layer2x2({c})};
         }),
         2},
        {"extra length 2^32-1", with([](PsdRecipe& s) {
             s.layers = {Layer2x2({})};
             s.layers[0].extraLength = 0xFFFFFFFF;
         }),
         2},
        {"layer rectangle 2^31 wide", with([](PsdRecipe& s) {
             s.layers = {Layer2x2({RawChannel(0, {1, 2, 3, 4})})};
             // Right stays 4, so the width is 4 + 2147483647 = 2147483651, more than a signed
             // 32-bit integer can hold.
             s.layers[0].left = -0x7FFFFFFF;
         }),
         4},
        {"layer of 8192 x 8192 from empty packed rows", with([](PsdRecipe& s) {
             PsdChannelRecipe c;
             c.compression = 1;
             c.rows.assign(8192, Bytes{});
             PsdLayerRecipe l;
             // At four bytes per pixel this layer would take 256 MiB, again from rows without
             // content.
             l.bottom = l.right = 8192;
             l.channels = {c};
             s.layers = {l};
         }),
         5},
        {"too few channels", with([](PsdRecipe& s) { s.channels = 2; }), 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(psd_.Load(c.file), c.result) << c.what;
    }
}

TEST_F(Psd, ZipCompressedLayerChannelsAreSkippedAndStayZero) {
    PsdRecipe recipe = RawComposite();
    PsdChannelRecipe zip;
    zip.id = 0;
    zip.compression = 2;
    zip.rows = {Bytes(9, 0x33)};
    recipe.layers = {Layer2x2({zip, RawChannel(1, {1, 2, 3, 4})})};
    ASSERT_EQ(Load(recipe), 0);
    auto& surface = const_cast<CSurfaceBufferMemory&>(psd_.GetLayers()[0].surface);
    std::shared_ptr<ISurfaceBufferInfo> info;
    surface.Lock(info);
    // Byte 2 is red, whose zip data was passed over. Byte 1 is green and reads 1 only if all 9
    // bytes of that data were skipped.
    EXPECT_EQ(info->GetBits()[2], 0);
    EXPECT_EQ(info->GetBits()[1], 1);
    surface.Unlock();
}

TEST_F(Psd, EveryPrefixIsRefused) {
    // Combines packed and raw layer channels, an extra block and a packed composite, so the cuts
    // fall inside each kind of section. The composite comes last, hence even one missing byte must
    // fail.
    PsdRecipe recipe;
    recipe.compression = 1;
    recipe.compositeRows = {PackLiteral({1, 2}), PackLiteral({3, 4}), PackLiteral({5, 6})};
    PsdChannelRecipe packed;
    packed.id = 0;
    packed.compression = 1;
    packed.rows = {PackLiteral({7, 8}), PackLiteral({9, 10})};
    PsdLayerRecipe layer = Layer2x2({packed, RawChannel(-1, {1, 2, 3, 4})});
    layer.extra = {{"luni", {1, 2, 3, 4}}};
    recipe.layers = {layer};
    const Bytes file = MakePsd(recipe);
    imagetest::ExpectEveryPrefixRefused(psd_, file, file.size());
}

TEST(PsdProbe, HeaderLengthAndSignature) {
    CImageFilePhotoShopDocument psd;
    // Everything after the signature is zero, so Probe looks at the length and the signature and
    // leaves the other fields to Load.
    Bytes header(26, 0);
    std::memcpy(header.data(), "8BPS", 4);
    EXPECT_EQ(psd.Probe(header), 0);
    EXPECT_EQ(psd.Probe(Bytes(header.begin(), header.end() - 1)), 1);
    EXPECT_EQ(psd.Load(Bytes(header.begin(), header.end() - 1)), 1);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Padded past 26 bytes so that the signature decides the answer and not the length.
    png.resize(40);
    EXPECT_EQ(psd.Probe(png), 2);
}

}  // namespace
