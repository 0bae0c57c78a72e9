#pragma once
// One block of memory for generated code. It is made writable, filled, then
// sealed executable (never both at once); the destructor releases it.

#include <cstddef>
#include <cstdint>

namespace QelSDK {

class CExecuteMemory {
public:
    // Maps `size` writable bytes; GetAddress answers null when refused.
    explicit CExecuteMemory(std::size_t size);
    ~CExecuteMemory();
    CExecuteMemory(const CExecuteMemory&) = delete;
    CExecuteMemory& operator=(const CExecuteMemory&) = delete;

    std::uint8_t* GetAddress() const { return address_; }
    std::size_t GetSize() const { return size_; }
    bool IsSealed() const { return sealed_; }

    // Makes the block executable and no longer writable; false when
    // refused (or when there is no block), and the block must not run.
    bool Seal();

private:
    std::uint8_t* address_;
    std::size_t size_;
    bool sealed_ = false;
};

}  // namespace QelSDK
