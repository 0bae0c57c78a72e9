#pragma once
// A vertex buffer of the Direct3D 9 driver, in the DEFAULT pool (lost at a
// reset), its length rounded up to 32 bytes.

#include "QelSDK/Graphic/QelVertexBuffer.h"
#include "QelSDK/template/com_ptr.h"
#include "platform/direct3d9/Direct3D9.h"

namespace QelSDK {

class CVideoCardDriverD3D9;

class CVertexBufferD3D9 : public IVertexBuffer {
public:
    explicit CVertexBufferD3D9(CVideoCardDriverD3D9* driver) : driver_(driver) {}

    int GetStride() override;
    int GetCount() override;
    FVF GetFormat() override;
    // 0 made; 1 refused; 2 the buffer cannot be described.
    int Create(int stride, int count, FVF format) override;
    int Release() override;
    // The whole buffer, its contents discarded.
    int Lock(void** data) override;
    int Unlock() override;

    platform::IDirect3DVertexBuffer9* GetD3DBuffer() const { return buffer_.get(); }

private:
    com_ptr<platform::IDirect3DVertexBuffer9> buffer_;
    platform::D3DVERTEXBUFFER_DESC desc_{};
    int stride_ = 0, count_ = 0;
    FVF format_ = FVF_XYZRHW_DIFFUSE;
    CVideoCardDriverD3D9* driver_;
};

}  // namespace QelSDK
