#pragma once
// The back buffer of the Direct3D 9 driver: its size and format (always
// PF_NONE here), and its surfaces, fetched from the device on each call.

#include "QelSDK/Graphic/QelBackBuffer.h"

namespace QelSDK {

class CVideoCardDriverD3D9;

class CBackBufferD3D9 : public IBackBuffer {
public:
    CBackBufferD3D9(CVideoCardDriverD3D9* driver, int width, int height, PIXELFORMAT format)
        : width_(width), height_(height), format_(format), driver_(driver) {}

    int GetWidth() override { return width_; }
    int GetHeight() override { return height_; }
    PIXELFORMAT GetFormat() override { return format_; }
    // A new surface object over the device's back buffer `index`; empty
    // when the device refuses it.
    std::shared_ptr<ISurfaceBuffer> GetSurface(int index) override;

private:
    int width_, height_;
    PIXELFORMAT format_;
    CVideoCardDriverD3D9* driver_;
};

}  // namespace QelSDK
