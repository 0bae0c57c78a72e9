#pragma once
// The top level of DDS files, uncompressed in one of the engine's channel
// orders or block-compressed DXT1 to DXT5, read only; the pixel bytes are
// kept as the file stores them, rows top-down.

#include <cstdint>
#include <vector>

#include "QelSDK/Graphic/ImageFile/QelImageFileReader.h"

namespace QelSDK {

class CImageFileDirectDrawSurface : public CImageFileReader<CImageFileDirectDrawSurface> {
public:
    enum {
        kNotDds = 2,
        kHeaderShort = 3,
        kUnknownFormat = 4,  // also masks in another channel order
        kPixelsShort = 5,
        kSizeRefused = 6,
    };

    int Create(int width, int height, PIXELFORMAT format) override;  // not built: 1
    void Release() override;
    // Block-compressed images hand out one line per row of 4x4 blocks.
    int Lock(std::shared_ptr<ISurfaceBufferInfo>& info) override;

    int Probe(const ImageBytes& bytes) override;

    int Load(const ImageBytes& bytes) override;
    int Save(const std::string& path) override;  // not built: writes nothing, 1

private:
    bool IsCreated() const override { return !pixels_.empty(); }

    std::vector<std::uint8_t> pixels_;
};

}  // namespace QelSDK
