#pragma once
// A pixel shader of the video device. A driver without shaders makes none:
// callers accept a null shader object.

namespace QelSDK {

class IPixelShaderBuffer {
public:
    virtual ~IPixelShaderBuffer() = default;
    virtual int Create(const void* code, int codeBytes) = 0;
    virtual int CreateFromText(const char* text, int textBytes) = 0;
    virtual void Release() = 0;
};

}  // namespace QelSDK
