#pragma once
// PNG images of 8 bits per channel (palette, RGB, RGB with alpha, not
// interlaced) through libpng, read and written; the pixels are one block,
// rows top-down without padding, channels blue first.

#include <cstdint>
#include <memory>

#include "QelSDK/Graphic/ImageFile/QelImageFile.h"

namespace QelSDK {

class CImageFilePNG : public IImageFile {
public:
    enum {
        kNotPng = 1,
        kNot8Bit = 2,
        kInterlaced = 3,
        kNoColour = 4,  // grey-scale
        kDamaged = 5,   // libpng reported an error, or the data cannot hold the pixels
        kSizeRefused = 6,
    };

    int GetWidth() const override;
    int GetHeight() const override;
    PIXELFORMAT GetFormat() const override;
    // An image of zero bytes without a palette; 1 when the size is refused.
    int Create(int width, int height, PIXELFORMAT format) override;
    void Release() override;
    int Lock(std::shared_ptr<ISurfaceBufferInfo>& info) override;
    int Unlock() override;

    int Probe(const ImageBytes& bytes) override;
    std::shared_ptr<IImageFile> Create() override;

    int Load(const ImageBytes& bytes) override;
    // A8R8G8B8 and X8R8G8B8 (opaque) as RGB with alpha, R8G8B8 as RGB. The
    // file is encoded whole before it replaces any earlier one. 1 when the
    // image is empty, its format is not one of these, or writing failed.
    int Save(const std::string& path) override;

private:
    bool CheckCreated() const;

    std::shared_ptr<std::uint8_t[]> block_;
    std::uint8_t* pixels_ = nullptr;
    std::uint8_t* palette_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    PIXELFORMAT format_ = PF_NONE;
};

}  // namespace QelSDK
