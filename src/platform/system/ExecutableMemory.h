#pragma once
// Memory for code written at run time. A block is first mapped read+write,
// filled, then sealed read+execute; it is never writable and executable at
// once. Hardened kernels may refuse the seal (or the mapping): callers then
// keep to code that needs no such memory.
//
// Typical use: Map(4096) -> write the code -> Seal(block, 4096) -> call it
// -> Unmap(block, 4096).

#include <cstddef>

namespace platform {

class IExecutableMemory {
public:
    virtual ~IExecutableMemory() = default;
    // A new read+write block of `size` bytes, or null when refused.
    virtual void* Map(std::size_t size) = 0;
    // Makes the block read+execute (no longer writable); false when refused.
    virtual bool Seal(void* block, std::size_t size) = 0;
    // Releases a block that Map made.
    virtual void Unmap(void* block, std::size_t size) = 0;
};

// The service in use: the system's (mmap and mprotect) unless a test set
// another.
IExecutableMemory& GetExecutableMemory();

// Test hook: answers through `service` until it is reset with null. The
// caller keeps the object alive while it is set.
void SetExecutableMemory(IExecutableMemory* service);

}  // namespace platform
