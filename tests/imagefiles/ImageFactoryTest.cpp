/*
 * Builds one small file per image format in memory and checks which reader the factory picks from
 * the bytes alone, with no file name involved. CreateReader answers 0 and fills the caller's
 * pointer on a match, or answers 1 and leaves the pointer as it was. Further tests cover bytes
 * that two formats could claim, and the state of a reader that has been created but not yet
 * loaded.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "ImageTestSupport.h"
#include "PngEncoder.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileBitmap.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileDirectDrawSurface.h"
#include "QelSDK/Graphic/ImageFile/QelImageFilePNG.h"
#include "QelSDK/Graphic/ImageFile/QelImageFilePhotoShopDocument.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileQGF.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileTarga.h"

using namespace QelSDK;
using qeltest::image::Bytes;

namespace {

TEST(ImageFileFactory, EachFileFindsItsReaderByItsBytes) {
    imagetest::PngRecipe png;
    png.rows = qeltest::image::Pattern(18);
    qeltest::image::PsdRecipe psd;
    psd.compositeRows = {{1, 2}, {3, 4}, {5, 6}};
    const struct {
        Bytes file;
        const std::type_info& reader;
    } cases[] = {
        {qeltest::image::MakeBmp({}), typeid(CImageFileBitmap)},
        {qeltest::image::MakeTga({}), typeid(CImageFileTarga)},
        {qeltest::image::MakeDds({}), typeid(CImageFileDirectDrawSurface)},
        {imagetest::EncodePng(png), typeid(CImageFilePNG)},
        {qeltest::image::MakeQgf(2, 2, 24, qeltest::image::Pattern(12)), typeid(CImageFileQGF)},
        {qeltest::image::MakePsd(psd), typeid(CImageFilePhotoShopDocument)},
    };
    for (const auto& c : cases) {
        int result = -1;
        std::shared_ptr<IImageFile> reader = imagetest::LoadThroughFactory(c.file, result);
        ASSERT_NE(reader, nullptr) << c.reader.name();
        // typeid looks through the reference at the object's own class, so even a class derived
        // from the expected one would fail here.
        EXPECT_EQ(typeid(*reader), c.reader);
        EXPECT_EQ(result, 0) << c.reader.name();
    }
}

TEST(ImageFileFactory, KeysAreAskedInAscendingOrderAndTheTgaFooterLast) {
    // A DDS whose bytes also end in a TGA footer is a DDS: "dds" comes
    // before "tga". A BMP that does too is a BMP.
    for (Bytes file : {qeltest::image::MakeDds({}), qeltest::image::MakeBmp({})}) {
        // Eight zero bytes and an 18-byte signature make 26 bytes, the length of a TGA 2.0 footer.
        const Bytes footer = {0,   0,   0,   0,   0,   0,   0,   0,   'T', 'R', 'U', 'E', 'V',
                              'I', 'S', 'I', 'O', 'N', '-', 'X', 'F', 'I', 'L', 'E', '.', 0};
        file.insert(file.end(), footer.begin(), footer.end());
        CImageFileFactory factory;
        std::shared_ptr<IImageFile> reader;
        ASSERT_EQ(factory.CreateReader(file, reader), 0);
        EXPECT_EQ(dynamic_cast<CImageFileTarga*>(reader.get()), nullptr);
    }
}

TEST(ImageFileFactory, UnknownBytesAreRefusedAndTheOutputStaysAsItWas) {
    CImageFileFactory factory;
    auto keep = std::make_shared<CImageFileBitmap>();
    std::shared_ptr<IImageFile> reader = keep;
    // The 13 bytes of 'B' share a BMP's first letter but not its second, so one matching byte must
    // not be enough.
    for (const Bytes& bytes : {Bytes{}, Bytes(13, 'B'), Bytes(500, 0), Bytes(200, 'x')}) {
        EXPECT_EQ(factory.CreateReader(bytes, reader), 1);
        EXPECT_EQ(reader, keep);
    }
}

TEST(ImageFileFactory, ReadersMadeByTheFactoryAreNewAndEmpty) {
    CImageFileFactory factory;
    std::shared_ptr<IImageFile> a, b;
    const Bytes bmp = qeltest::image::MakeBmp({});
    factory.CreateReader(bmp, a);
    factory.CreateReader(bmp, b);
    ASSERT_NE(a, b);
    // Set up before Lock, because a reader without an image reports the failed lock in a message
    // box, which needs an answer.
    qeltest::MessageBoxAnswer box(platform::IDNO);
    std::shared_ptr<ISurfaceBufferInfo> info;
    EXPECT_NE(a->Lock(info), 0);
    EXPECT_EQ(box.Count(), 1);
}

}  // namespace
