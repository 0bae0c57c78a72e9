#pragma once
// A block of bytes in memory: an inflated archive entry (the reader keeps
// the block alive) or a caller's buffer (the caller keeps it alive until the
// reader is closed).

#include <cstdint>
#include <memory>

#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"

namespace QelSDK {

class CFileReadMemory : public IFileRead {
public:
    CFileReadMemory() = default;
    ~CFileReadMemory() override = default;

    // Over the caller's block; asserts on a null pointer. Answers 0.
    int Open(const void* data, int size);
    // Over a block the reader shares in. Answers 0.
    int Open(std::shared_ptr<std::uint8_t[]> block, int size);

    int Read(void* buffer, int count) override;
    int GetSize() override;
    int GetPosition() override;
    int Seek(int offset, int origin) override;
    void Close() override;

private:
    bool CheckOpen();
    std::shared_ptr<std::uint8_t[]> block_;
    int size_ = 0;
    int position_ = 0;
    const std::uint8_t* data_ = nullptr;
};

}  // namespace QelSDK
