#pragma once
// PNG images of 8 bits per channel (palette, RGB, RGB with alpha, not
// interlaced) through libpng, read and written; the pixels are one block,
// rows top-down without padding, channels blue first.

#include <cstdint>
#include <memory>

#include "QelSDK/Graphic/ImageFile/QelImageFileBlock.h"

namespace QelSDK {

class CImageFilePNG : public CImageFileBlock<CImageFilePNG> {
public:
    enum {
        kNotPng = 1,
        kNot8Bit = 2,
        kInterlaced = 3,
        kNoColour = 4,  // grey-scale
        kDamaged = 5,   // libpng reported an error, or the data cannot hold the pixels
        kSizeRefused = 6,
    };

    // An image of zero bytes without a palette; 1 when the size is refused.
    int Create(int width, int height, PIXELFORMAT format) override;

    int Probe(const ImageBytes& bytes) override;

    int Load(const ImageBytes& bytes) override;
    // A8R8G8B8 and X8R8G8B8 (opaque) as RGB with alpha, R8G8B8 as RGB. The
    // file is encoded whole before it replaces any earlier one. 1 when the
    // image is empty, its format is not one of these, or writing failed.
    int Save(const std::string& path) override;
};

}  // namespace QelSDK
