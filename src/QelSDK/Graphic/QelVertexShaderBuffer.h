#pragma once
// A vertex shader of the video device. A driver without shaders makes none:
// callers accept a null shader object.

#include <cstdint>

#include "QelSDK/Graphic/QelFVF.h"

namespace QelSDK {

class IVertexShaderBuffer {
public:
    virtual ~IVertexShaderBuffer() = default;
    // `extra` has no meaning for any driver.
    virtual int Create(FVF layout, const void* code, int codeBytes, std::uint32_t extra) = 0;
    virtual int CreateFromText(FVF layout, const char* text, int textBytes,
                               std::uint32_t extra) = 0;
    virtual void Release() = 0;
};

}  // namespace QelSDK
