#pragma once
// A pixel shader of the Direct3D 9 driver.

#include "QelSDK/Graphic/QelPixelShaderBuffer.h"
#include "QelSDK/template/com_ptr.h"
#include "platform/direct3d9/Direct3D9.h"

namespace QelSDK {

class CVideoCardDriverD3D9;

class CPixelShaderBufferD3D9 : public IPixelShaderBuffer {
public:
    explicit CPixelShaderBufferD3D9(CVideoCardDriverD3D9* driver) : driver_(driver) {}

    // 0 made; 1 the code refused.
    int Create(const void* code, int codeBytes) override;
    // 1 the text does not assemble (reported and logged); 2 Create failed.
    int CreateFromText(const char* text, int textBytes) override;
    void Release() override;

    platform::IDirect3DPixelShader9* GetD3DShader() const { return shader_.get(); }

private:
    com_ptr<platform::IDirect3DPixelShader9> shader_;
    CVideoCardDriverD3D9* driver_;
};

}  // namespace QelSDK
