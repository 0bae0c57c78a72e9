#pragma once
// A movie sample's bytes seen as a read-only R8G8B8 surface: bottom-up
// rows of the bitmap's own stride. It neither owns nor makes pixels.

#include <cstdint>

#include "QelSDK/Graphic/QelSurfaceBuffer.h"

namespace QelSDK {

class CSurfaceBufferSample : public ISurfaceBuffer {
public:
    CSurfaceBufferSample(std::uint8_t* bits, int width, int height, int stride)
        : bits_(bits), width_(width), height_(height), stride_(stride) {}

    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    PIXELFORMAT GetFormat() const override { return PF_R8G8B8; }
    // The pixels are the sample's: making a surface here is refused.
    int Create(int width, int height, PIXELFORMAT format) override;
    void Release() override {}
    int Lock(std::shared_ptr<ISurfaceBufferInfo>& info) override;
    int Unlock() override { return 0; }

private:
    std::uint8_t* bits_;
    int width_;
    int height_;
    int stride_;
};

}  // namespace QelSDK
