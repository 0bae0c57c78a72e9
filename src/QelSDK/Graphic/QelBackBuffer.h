#pragma once
// The driver's chain of back-buffer surfaces; surface 0 is the one drawn
// into. Replaced by every device reset.

#include <memory>

#include "QelSDK/Graphic/QelSurfaceBuffer.h"

namespace QelSDK {

class IBackBuffer {
public:
    virtual ~IBackBuffer() = default;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual PIXELFORMAT GetFormat() = 0;
    virtual std::shared_ptr<ISurfaceBuffer> GetSurface(int index) = 0;
};

}  // namespace QelSDK
