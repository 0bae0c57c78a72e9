/*
 * Makes, locks and frees one dynamic index buffer on the driver's device. Create has to succeed
 * before Lock and Unlock can work; without a buffer they report and return 1. The getters report
 * too, but still return the stored values, which Release does not reset.
 */
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelIndexBufferD3D9.h"

#include <cstdint>

#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"

namespace QelSDK {

int CIndexBufferD3D9::GetIndexSize() {
    AssertReport(QEL_HERE, !buffer_, SJIS("まだ作成されていません"));
    return indexSize_;
}

int CIndexBufferD3D9::GetCount() {
    AssertReport(QEL_HERE, !buffer_, SJIS("まだ作成されていません"));
    return count_;
}

int CIndexBufferD3D9::Create(int indexSize, int count) {
    buffer_.Release();
    // Multiplied in 64 bits so that a large count cannot wrap before the limit is checked.
    const std::int64_t bytes = static_cast<std::int64_t>(indexSize) * count;
    if (!driver_->m_pDevice || indexSize <= 0 || count <= 0 || bytes > 0x7FFFFFE0) return 1;
    // Rounds up to a multiple of 32: 100 indices of 2 bytes are 200 bytes and become 224. The
    // limit above is itself a multiple of 32, so rounding cannot pass it.
    const auto length = static_cast<platform::UINT>((bytes + 31) / 32 * 32);
    const platform::D3DFORMAT format =
        indexSize == 2 ? platform::D3DFMT_INDEX16 : platform::D3DFMT_INDEX32;
    if (platform::Failed(driver_->m_pDevice->CreateIndexBuffer(
            length, platform::D3DUSAGE_DYNAMIC, format, platform::D3DPOOL_DEFAULT,
            buffer_.ReleaseAndGetAddressOf(), nullptr)) ||
        !buffer_)
        return 1;
    if (platform::Failed(buffer_->GetDesc(&desc_))) return 2;
    indexSize_ = indexSize;
    count_ = count;
    return 0;
}

int CIndexBufferD3D9::Release() {
    buffer_.Release();
    return 0;
}

int CIndexBufferD3D9::Lock(void** data) {
    AssertReport(QEL_HERE, !buffer_, SJIS("まだ作成されていません"));
    if (!buffer_) return 1;
    // Offset and size 0 lock the whole buffer; DISCARD drops the old contents, so the caller must
    // write again every index it will draw.
    return platform::Failed(buffer_->Lock(0, 0, data, platform::D3DLOCK_DISCARD)) ? 1 : 0;
}

int CIndexBufferD3D9::Unlock() {
    AssertReport(QEL_HERE, !buffer_, SJIS("まだ作成されていません"));
    if (!buffer_) return 1;
    return platform::Failed(buffer_->Unlock()) ? 1 : 0;
}

}  // namespace QelSDK
