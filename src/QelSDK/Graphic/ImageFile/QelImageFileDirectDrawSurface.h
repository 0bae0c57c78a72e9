#pragma once
// The top level of DDS files, uncompressed in one of the engine's channel
// orders or block-compressed DXT1 to DXT5, read only; the pixel bytes are
// kept as the file stores them, rows top-down.

#include <cstdint>
#include <vector>

#include "QelSDK/Graphic/ImageFile/QelImageFile.h"

namespace QelSDK {

class CImageFileDirectDrawSurface : public IImageFile {
public:
    enum {
        kNotDds = 2,
        kHeaderShort = 3,
        kUnknownFormat = 4,  // also masks in another channel order
        kPixelsShort = 5,
        kSizeRefused = 6,
    };

    int GetWidth() const override;
    int GetHeight() const override;
    PIXELFORMAT GetFormat() const override;
    int Create(int width, int height, PIXELFORMAT format) override;  // not built: 1
    void Release() override;
    // Block-compressed images hand out one line per row of 4x4 blocks.
    int Lock(std::shared_ptr<ISurfaceBufferInfo>& info) override;
    int Unlock() override;

    int Probe(const ImageBytes& bytes) override;
    std::shared_ptr<IImageFile> Create() override;

    int Load(const ImageBytes& bytes) override;
    int Save(const std::string& path) override;  // not built: writes nothing, 1

private:
    bool CheckCreated() const;

    std::vector<std::uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    PIXELFORMAT format_ = PF_NONE;
};

}  // namespace QelSDK
