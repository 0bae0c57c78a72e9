#pragma once
// The engine's own image format: a 128-byte header beginning "QGFFile" and
// a zlib body of 8-bit palette (palette first), 24-bit or 32-bit pixels,
// rows top-down without padding. Read only.

#include <cstdint>
#include <memory>

#include "QelSDK/Graphic/ImageFile/QelImageFile.h"

namespace QelSDK {

class CImageFileQGF : public IImageFile {
public:
    enum {
        kNotQgf = 1,
        kBodyDamaged = 2,  // the body does not inflate
        kHeaderShort = 3,
        kNotRead = 4,      // bits per pixel other than 8, 24 and 32
        kSizeRefused = 5,  // a refused size, or a body too short for its pixels
    };

    int GetWidth() const override;
    int GetHeight() const override;
    PIXELFORMAT GetFormat() const override;
    int Create(int width, int height, PIXELFORMAT format) override;  // not built: 1
    void Release() override;
    int Lock(std::shared_ptr<ISurfaceBufferInfo>& info) override;
    int Unlock() override;

    int Probe(const ImageBytes& bytes) override;
    std::shared_ptr<IImageFile> Create() override;

    int Load(const ImageBytes& bytes) override;
    int Save(const std::string& path) override;  // not built: writes nothing, 1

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
