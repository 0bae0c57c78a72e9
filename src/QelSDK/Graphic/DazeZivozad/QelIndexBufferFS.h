#pragma once
// An index buffer of the software driver: a zero-filled byte array of
// index size x count bytes in system memory.

#include <cstdint>
#include <vector>

#include "QelSDK/Graphic/QelIndexBuffer.h"

namespace QelSDK {

class CIndexBufferFS : public IIndexBuffer {
public:
    // Report "まだ作成されていません" while the array is empty.
    int GetIndexSize() override;
    int GetCount() override;
    // 0 made; 1 an index size other than 2 or 4, a count below 1 or an
    // array too large to make.
    int Create(int indexSize, int count) override;
    int Release() override;
    // Reports and hands out null while the array is empty (answer 1).
    int Lock(void** data) override;
    int Unlock() override;

private:
    bool CheckCreated() const;

    std::vector<std::uint8_t> data_;
    int indexSize_ = 0;
    int count_ = 0;
};

}  // namespace QelSDK
