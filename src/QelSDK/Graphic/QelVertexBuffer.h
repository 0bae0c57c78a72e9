#pragma once
// A vertex buffer of the video device, made by the current driver.

#include <cstdint>

#include "QelSDK/Graphic/QelFVF.h"

namespace QelSDK {

class IVertexBuffer {
public:
    virtual ~IVertexBuffer() = default;
    virtual int GetStride() = 0;
    virtual int GetCount() = 0;
    virtual FVF GetFormat() = 0;
    // 0 created, else a failure code.
    virtual int Create(int stride, int count, FVF format) = 0;
    virtual int Release() = 0;
    // Lock hands out the first byte; it stays valid until Unlock.
    virtual int Lock(void** data) = 0;
    virtual int Unlock() = 0;
};

}  // namespace QelSDK
