#pragma once
// A vertex shader of the Direct3D 9 driver with its vertex declaration
// (layouts 5 and 6 only).

#include "QelSDK/Graphic/QelVertexShaderBuffer.h"
#include "QelSDK/template/com_ptr.h"
#include "platform/direct3d9/Direct3D9.h"

namespace QelSDK {

class CVideoCardDriverD3D9;

class CVertexShaderBufferD3D9 : public IVertexShaderBuffer {
public:
    explicit CVertexShaderBufferD3D9(CVideoCardDriverD3D9* driver) : driver_(driver) {}

    // 0 made; 2 the code refused; 3 the declaration refused, or a layout
    // without one (reported).
    int Create(FVF layout, const void* code, int codeBytes, std::uint32_t extra) override;
    // 1 the text does not assemble (reported and logged); 2 Create failed.
    int CreateFromText(FVF layout, const char* text, int textBytes, std::uint32_t extra) override;
    void Release() override;

    platform::IDirect3DVertexShader9* GetD3DShader() const { return shader_.get(); }
    platform::IDirect3DVertexDeclaration9* GetD3DDeclaration() const { return declaration_.get(); }

private:
    com_ptr<platform::IDirect3DVertexShader9> shader_;
    com_ptr<platform::IDirect3DVertexDeclaration9> declaration_;
    CVideoCardDriverD3D9* driver_;
};

}  // namespace QelSDK
