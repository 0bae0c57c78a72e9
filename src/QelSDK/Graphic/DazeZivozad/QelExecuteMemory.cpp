/*
 * Maps one block on construction, seals it on request and unmaps it on destruction.
 */
#include "QelSDK/Graphic/DazeZivozad/QelExecuteMemory.h"

#include "platform/system/ExecutableMemory.h"

namespace QelSDK {

CExecuteMemory::CExecuteMemory(std::size_t size)
    : address_(static_cast<std::uint8_t*>(platform::GetExecutableMemory().Map(size))),
      size_(address_ != nullptr ? size : 0) {}

CExecuteMemory::~CExecuteMemory() {
    if (address_ != nullptr) platform::GetExecutableMemory().Unmap(address_, size_);
}

bool CExecuteMemory::Seal() {
    // Sealing again answers true without another system call; a block that was never mapped
    // answers false.
    if (address_ == nullptr || sealed_) return sealed_;
    sealed_ = platform::GetExecutableMemory().Seal(address_, size_);
    return sealed_;
}

}  // namespace QelSDK
