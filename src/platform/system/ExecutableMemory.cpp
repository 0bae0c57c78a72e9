/*
 * Maps whole anonymous pages and later switches their protection, behind an interface whose
 * implementation can be replaced at run time. The replacement pointer is atomic and read on each
 * lookup, so a block should be sealed and unmapped through the service that mapped it.
 */
#include "platform/system/ExecutableMemory.h"

#include <sys/mman.h>

#include <atomic>

namespace platform {

namespace {

class SystemExecutableMemory : public IExecutableMemory {
public:
    void* Map(std::size_t size) override {
        if (size == 0) return nullptr;
        void* block =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // mmap reports failure as MAP_FAILED, which is not null.
        return block == MAP_FAILED ? nullptr : block;
    }
    bool Seal(void* block, std::size_t size) override {
        return block != nullptr && mprotect(block, size, PROT_READ | PROT_EXEC) == 0;
    }
    void Unmap(void* block, std::size_t size) override {
        if (block != nullptr) munmap(block, size);
    }
};

SystemExecutableMemory g_system;
std::atomic<IExecutableMemory*> g_override{nullptr};

}  // namespace

IExecutableMemory& GetExecutableMemory() {
    IExecutableMemory* service = g_override.load();
    return service != nullptr ? *service : g_system;
}

void SetExecutableMemory(IExecutableMemory* service) { g_override.store(service); }

}  // namespace platform
