/*
 * Caches code blocks by key in two maps that mirror each other: keys_ leads from a key to its use
 * stamp, and uses_ from the stamp to the block. Since uses_ is ordered by stamp, its first element
 * is the least recently used entry. A change to one map must be matched in the other.
 */
#include "QelSDK/Graphic/DazeZivozad/QelExecuteMemoryManager.h"

namespace QelSDK {

CExecuteMemoryManager::CExecuteMemoryManager(std::size_t limit) : limit_(limit) { Evict(); }

// Moves an entry to a new highest stamp. With stamps 1, 2 and 3 held, touching 1 leaves 2, 3 and
// 4, so 2 is the next to go.
std::uint8_t* CExecuteMemoryManager::Touch(std::map<std::string, std::uint64_t>::iterator it) {
    auto use = uses_.find(it->second);
    Entry entry = std::move(use->second);
    uses_.erase(use);
    ++counter_;
    it->second = counter_;
    std::uint8_t* address = entry.second ? entry.second->GetAddress() : nullptr;
    uses_.emplace(counter_, std::move(entry));
    return address;
}

std::uint8_t* CExecuteMemoryManager::Find(const std::string& key) {
    auto it = keys_.find(key);
    return it == keys_.end() ? nullptr : Touch(it);
}

std::uint8_t* CExecuteMemoryManager::Allocate(const std::string& key, std::size_t size) {
    auto it = keys_.find(key);
    // On a hit the size is not looked at, and the block may already be sealed.
    if (it != keys_.end()) return Touch(it);
    auto block = std::make_shared<CExecuteMemory>(size);
    if (block->GetAddress() == nullptr) return nullptr;
    std::uint8_t* address = block->GetAddress();
    ++counter_;
    uses_.emplace(counter_, Entry(key, std::move(block)));
    keys_.emplace(key, counter_);
    if (evictOnInsert_) Evict();
    return address;
}

bool CExecuteMemoryManager::Seal(const std::string& key) {
    auto it = keys_.find(key);
    if (it == keys_.end()) return false;
    const Entry& entry = uses_.at(it->second);
    if (entry.second && entry.second->Seal()) return true;
    // Dropped so that a later Find cannot hand out a block that may not run.
    Remove(key);
    return false;
}

void CExecuteMemoryManager::Remove(const std::string& key) {
    auto it = keys_.find(key);
    if (it == keys_.end()) return;
    uses_.erase(it->second);
    keys_.erase(it);
}

void CExecuteMemoryManager::Evict() {
    while (keys_.size() > limit_ && !uses_.empty()) {
        auto oldest = uses_.begin();
        keys_.erase(oldest->second.first);
        uses_.erase(oldest);
    }
}

void CExecuteMemoryManager::SetLimit(std::size_t limit) {
    limit_ = limit;
    Evict();
}

}  // namespace QelSDK
