#pragma once
// Uncompressed Windows bitmaps of 8 (palette), 24 and 32 bits per pixel:
// read from a whole file and written, rows bottom-up as the file stores
// them, each padded to a multiple of 4 bytes.

#include <cstdint>
#include <vector>

#include "QelSDK/Graphic/ImageFile/QelImageFileReader.h"

namespace QelSDK {

class CImageFileBitmap : public CImageFileReader<CImageFileBitmap> {
public:
    // Load results beyond 0.
    enum {
        kNotBitmap = 1,  // does not begin "BM"
        kFileHeaderShort = 2,
        kInfoHeaderShort = 3,
        kPaletteShort = 4,  // also a colour count above 256
        kPixelsShort = 5,
        kNotRead = 6,  // compressed, bit fields, top-down, a size or depth refused
    };

    // An empty, zeroed image (with a zeroed palette for the 8-bit formats).
    // 1 when the size is refused.
    int Create(int width, int height, PIXELFORMAT format) override;
    void Release() override;
    int Lock(std::shared_ptr<ISurfaceBufferInfo>& info) override;

    int Probe(const ImageBytes& bytes) override;

    int Load(const ImageBytes& bytes) override;
    // Writes the file in place of any earlier one, with the colour table
    // for 8-bit images. 1 when the image is empty or the file could not be
    // written.
    int Save(const std::string& path) override;

private:
    bool IsCreated() const override { return !pixels_.empty(); }

    std::vector<std::uint8_t> pixels_;   // height x pitch, bottom row first
    std::vector<std::uint8_t> palette_;  // kPaletteBytes for 8-bit images
    int pitch_ = 0;
};

}  // namespace QelSDK
