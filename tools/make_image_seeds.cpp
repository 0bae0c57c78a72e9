// Writes the seed files of the image readers' fuzz targets:
//   make_image_seeds DIR
// makes DIR/bmp, DIR/tga, DIR/dds, DIR/png, DIR/qgf and DIR/psd (the
// folders must exist; DIR is relative to the current folder). The files are
// small valid images of each kind the readers take, made by the same
// builders the tests use, and PNG files by the engine's own writer.
#include <cstdio>
#include <cstring>
#include <string>

#include "../tests/common/ImageFixtures.h"
#include "QelSDK/Auxiliary/FileIO/QelFileWrite.h"
#include "QelSDK/Graphic/ImageFile/QelImageFilePNG.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"

using namespace qeltest::image;

namespace {

bool Put(const std::string& path, const Bytes& bytes) {
    return QelSDK::CFileWrite::WriteFile(path, bytes.data(), static_cast<int>(bytes.size())) == 0;
}

// Fills a new image through its locked pixel pointer, then lets the engine encode it. The pointer
// belongs to the lock, so the copy has to end before Unlock, and Save comes last.
bool PutPng(const std::string& path, QelSDK::PIXELFORMAT format, int width, int height) {
    QelSDK::CImageFilePNG png;
    if (png.Create(width, height, format) != 0) return false;
    std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
    png.Lock(info);
    // Sized by pitch, not by width times pixel size, so the copy also fills any padding at the row
    // ends: 7 RGB pixels are 21 bytes, but a row may take more.
    const Bytes pixels = Pattern(static_cast<std::size_t>(info->GetPitch()) * height);
    std::memcpy(info->GetBits(), pixels.data(), pixels.size());
    png.Unlock();
    return png.Save(path) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_image_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // &= evaluates its right side even after a failure, so one seed that cannot be written does
    // not stop the others; it only makes the exit code 1.
    bool ok = true;

    BmpRecipe eight;
    eight.bits = 8, eight.colorsUsed = 4, eight.width = 5;
    BmpRecipe v5;
    v5.infoSize = 124, v5.gap = 2;
    ok &= Put(dir + "/bmp/rgb24", MakeBmp(BmpRecipe{}));
    ok &= Put(dir + "/bmp/palette8", MakeBmp(eight));
    ok &= Put(dir + "/bmp/v5_offset", MakeBmp(v5));

    TgaRecipe top;
    // Descriptor bit 5 (0x20) means the first stored row is the top one; without it TGA rows run
    // bottom up. The 3 ID bytes lie between header and pixels.
    top.bits = 32, top.descriptor = 0x20, top.idLength = 3;
    TgaRecipe sixteen;
    sixteen.bits = 16, sixteen.mapType = 1, sixteen.mapLength = 2, sixteen.mapBits = 24;
    ok &= Put(dir + "/tga/rgb24", MakeTga(TgaRecipe{}));
    ok &= Put(dir + "/tga/top32_id", MakeTga(top));
    ok &= Put(dir + "/tga/x1_map", MakeTga(sixteen));

    DdsRecipe dxt1;
    // DXT1 stores 4x4 blocks of 8 bytes and rounds partial blocks up: 5x6 pixels need 2x2 blocks,
    // hence 32 bytes. Flag 0x4 marks the fourCC as valid.
    dxt1.flags = 0x4, dxt1.fourCC = "DXT1", dxt1.width = 5, dxt1.height = 6, dxt1.pixelBytes = 32;
    DdsRecipe r565;
    r565.flags = 0x40, r565.bits = 16, r565.r = 0xF800, r565.g = 0x07E0, r565.b = 0x1F, r565.a = 0;
    r565.pixelBytes = 32;
    ok &= Put(dir + "/dds/argb32", MakeDds(DdsRecipe{}));
    ok &= Put(dir + "/dds/dxt1", MakeDds(dxt1));
    ok &= Put(dir + "/dds/r5g6b5", MakeDds(r565));

    ok &= PutPng(dir + "/png/rgb", QelSDK::PF_R8G8B8, 7, 5);
    ok &= PutPng(dir + "/png/rgba", QelSDK::PF_A8R8G8B8, 4, 9);

    // A palette of 256 colours at 4 bytes is 1024 bytes, plus 3 x 2 one-byte indices. The next two
    // have none: 4 x 3 x 3 = 36, 2 x 2 x 4 = 16.
    ok &= Put(dir + "/qgf/palette8", MakeQgf(3, 2, 8, Pattern(1024 + 6)));
    ok &= Put(dir + "/qgf/rgb24", MakeQgf(4, 3, 24, Pattern(36)));
    ok &= Put(dir + "/qgf/argb32", MakeQgf(2, 2, 32, Pattern(16)));

    PsdRecipe raw;
    raw.compositeRows = {{10, 20}, {30, 40}, {50, 60}};
    PsdRecipe layered;
    layered.channels = 4, layered.transparency = true, layered.compression = 1;
    layered.compositeRows = {PackLiteral({1, 2}), PackLiteral({3, 4}), PackLiteral({5, 6}),
                             PackLiteral({7, 8})};
    PsdChannelRecipe packed;
    // Compression 1 is PackBits, where the control byte 0xFF means -1, a run of two: {0xFF, 7}
    // unpacks to 7, 7. The channel thus mixes a literal row with a run.
    packed.id = 0, packed.compression = 1, packed.rows = {PackLiteral({1, 2}), {0xFF, 7}};
    PsdChannelRecipe alpha;
    // PSD numbers the transparency channel -1 and the layer mask -2.
    alpha.id = -1, alpha.rows = {{9, 9}, {8, 8}};
    PsdChannelRecipe mask;
    mask.id = -2, mask.rows = {{1, 2, 3}};
    PsdLayerRecipe layer;
    layer.bottom = layer.right = 2, layer.mask = true, layer.maskBottom = layer.maskRight = 1;
    layer.channels = {packed, alpha, mask};
    layer.blend = "mul ", layer.name = "seed", layer.extra = {{"luni", {0, 0, 0, 4}}};
    layered.layers = {layer};
    ok &= Put(dir + "/psd/raw", MakePsd(raw));
    ok &= Put(dir + "/psd/layered_rle", MakePsd(layered));

    if (!ok) {
        std::fprintf(stderr, "make_image_seeds: a seed could not be written\n");
        return 1;
    }
    return 0;
}
