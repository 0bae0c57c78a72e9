#pragma once
// A texture of the video device, made by the current driver. Level 0 is the
// full-size picture; the driver may make the texture larger than asked
// (Create's width and height are the least it holds).

#include <cstdint>
#include <memory>

#include "QelSDK/Graphic/QelSurfaceBuffer.h"

namespace QelSDK {

class ITextuerBuffer {
public:
    virtual ~ITextuerBuffer() = default;
    // Of mip level 0.
    virtual std::uint32_t GetWidth() = 0;
    virtual std::uint32_t GetHeight() = 0;
    virtual PIXELFORMAT GetFormat() = 0;
    // The surface of a mip level; empty when there is none.
    virtual std::shared_ptr<ISurfaceBuffer> GetSurface(int level) = 0;
    // 0 created; else the device refused the size or format. Mip levels 0
    // make a full chain. Any earlier texture of the object is released.
    virtual int Create(int width, int height, PIXELFORMAT format, bool renderTarget,
                       int mipLevels) = 0;

    // GetSurface(0): the surface that uploads and movie frames fill.
    std::shared_ptr<ISurfaceBuffer> GetSurfaceLevel0() { return GetSurface(0); }
};

}  // namespace QelSDK
