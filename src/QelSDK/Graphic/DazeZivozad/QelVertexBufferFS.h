#pragma once
// A vertex buffer of the software driver: a zero-filled byte array of
// stride x count bytes in system memory.

#include <cstdint>
#include <vector>

#include "QelSDK/Graphic/QelVertexBuffer.h"

namespace QelSDK {

class CVertexBufferFS : public IVertexBuffer {
public:
    // Report "まだ作成されていません" while the array is empty.
    int GetStride() override;
    int GetCount() override;
    FVF GetFormat() override;
    // 0 made; 1 a stride or count below 1 or an array too large to make.
    int Create(int stride, int count, FVF format) override;
    int Release() override;
    // Reports and hands out null while the array is empty (answer 1).
    int Lock(void** data) override;
    int Unlock() override;

private:
    bool CheckCreated() const;

    std::vector<std::uint8_t> data_;
    int stride_ = 0;
    int count_ = 0;
    FVF format_ = FVF_XYZRHW_DIFFUSE;
};

}  // namespace QelSDK
