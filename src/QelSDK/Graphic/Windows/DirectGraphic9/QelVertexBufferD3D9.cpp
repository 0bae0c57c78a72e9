/*
 * Makes, locks and frees one vertex buffer on the driver's device. Create drops the old buffer
 * first, so a failed call does not leave the earlier one usable. Lock and Unlock return 1 without
 * a buffer, while the getters report and still return the values stored by the last successful
 * Create.
 */
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVertexBufferD3D9.h"

#include <cstdint>

#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"

namespace QelSDK {

int CVertexBufferD3D9::GetStride() {
    AssertReport(QEL_HERE, !buffer_, SJIS("まだ作成されていません"));
    return stride_;
}

int CVertexBufferD3D9::GetCount() {
    AssertReport(QEL_HERE, !buffer_, SJIS("まだ作成されていません"));
    return count_;
}

FVF CVertexBufferD3D9::GetFormat() {
    AssertReport(QEL_HERE, !buffer_, SJIS("まだ作成されていません"));
    return format_;
}

int CVertexBufferD3D9::Create(int stride, int count, FVF format) {
    buffer_.Release();
    // The 64-bit product keeps a large stride and count from wrapping before the limit test.
    const std::int64_t bytes = static_cast<std::int64_t>(stride) * count;
    if (!driver_->m_pDevice || stride <= 0 || count <= 0 || bytes > 0x7FFFFFE0) return 1;
    // Three vertices of 24 bytes are 72 bytes and become 96, the next multiple of 32. GetCount
    // still answers 3, because the padding is not counted.
    const auto length = static_cast<platform::UINT>((bytes + 31) / 32 * 32);
    if (platform::Failed(driver_->m_pDevice->CreateVertexBuffer(
            length, 0, GetFVFFlags(format), platform::D3DPOOL_DEFAULT,
            buffer_.ReleaseAndGetAddressOf(), nullptr)) ||
        !buffer_)
        return 1;
    if (platform::Failed(buffer_->GetDesc(&desc_))) return 2;
    // Stored only once the buffer is made and described.
    stride_ = stride;
    count_ = count;
    format_ = format;
    return 0;
}

int CVertexBufferD3D9::Release() {
    buffer_.Release();
    return 0;
}

int CVertexBufferD3D9::Lock(void** data) {
    AssertReport(QEL_HERE, !buffer_, SJIS("まだ作成されていません"));
    if (!buffer_) return 1;
    return platform::Failed(buffer_->Lock(0, 0, data, platform::D3DLOCK_DISCARD)) ? 1 : 0;
}

int CVertexBufferD3D9::Unlock() {
    AssertReport(QEL_HERE, !buffer_, SJIS("まだ作成されていません"));
    if (!buffer_) return 1;
    // Ends the access begun by Lock; the pointer Lock gave must not be used afterwards.
    return platform::Failed(buffer_->Unlock()) ? 1 : 0;
}

}  // namespace QelSDK
