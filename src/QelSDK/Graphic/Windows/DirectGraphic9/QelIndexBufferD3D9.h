#pragma once
// An index buffer of the Direct3D 9 driver: 16-bit indices for size 2,
// 32-bit otherwise, in the DEFAULT pool, its length rounded up to 32 bytes.

#include "QelSDK/Graphic/QelIndexBuffer.h"
#include "QelSDK/template/com_ptr.h"
#include "platform/direct3d9/Direct3D9.h"

namespace QelSDK {

class CVideoCardDriverD3D9;

class CIndexBufferD3D9 : public IIndexBuffer {
public:
    explicit CIndexBufferD3D9(CVideoCardDriverD3D9* driver) : driver_(driver) {}

    int GetIndexSize() override;
    int GetCount() override;
    // 0 made; 1 refused; 2 the buffer cannot be described.
    int Create(int indexSize, int count) override;
    int Release() override;
    int Lock(void** data) override;
    int Unlock() override;

    platform::IDirect3DIndexBuffer9* GetD3DBuffer() const { return buffer_.get(); }

private:
    com_ptr<platform::IDirect3DIndexBuffer9> buffer_;
    platform::D3DINDEXBUFFER_DESC desc_{};
    int indexSize_ = 0, count_ = 0;
    CVideoCardDriverD3D9* driver_;
};

}  // namespace QelSDK
