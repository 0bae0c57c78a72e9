#pragma once
// The blocks of generated code, named by their routine key, at most
// `limit` of them: a new block beyond the limit drops the least recently
// used. Every lookup hit and every insertion takes the next use stamp
// (64-bit, so it never wraps within a process's life).
//
// Typical use: Find(key) -> on a miss Allocate(key, 4096), write the code,
// Seal(key) (or Remove(key) when writing failed) -> run the code.
// Main thread only; a block may be dropped only between draws.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "QelSDK/Graphic/DazeZivozad/QelExecuteMemory.h"

namespace QelSDK {

class CExecuteMemoryManager {
public:
    explicit CExecuteMemoryManager(std::size_t limit = 10);

    // The block's start when the key is held (its stamp refreshed), else null.
    std::uint8_t* Find(const std::string& key);
    // As Find when the key is held; else a new writable block entered under
    // the key (then the oldest beyond the limit are dropped). Null when the
    // system refuses the memory; nothing is entered then.
    std::uint8_t* Allocate(const std::string& key, std::size_t size);
    // Seals the key's block executable; false (and the key dropped) when
    // refused.
    bool Seal(const std::string& key);
    // Drops the key and releases its block.
    void Remove(const std::string& key);
    // Drops the least recently used entries while more than the limit are held.
    void Evict();

    void SetLimit(std::size_t limit);
    std::size_t GetCount() const { return keys_.size(); }
    bool Holds(const std::string& key) const { return keys_.count(key) != 0; }
    std::uint64_t GetUseCounter() const { return counter_; }
    // Starts the use counter elsewhere (tests reach a wrap this way).
    void SetUseCounter(std::uint64_t counter) { counter_ = counter; }

private:
    using Entry = std::pair<std::string, std::shared_ptr<CExecuteMemory>>;

    std::uint8_t* Touch(std::map<std::string, std::uint64_t>::iterator it);

    std::map<std::string, std::uint64_t> keys_;  // key -> use stamp
    std::map<std::uint64_t, Entry> uses_;        // use stamp -> key and block
    std::size_t limit_;
    std::uint64_t counter_ = 0;
    bool evictOnInsert_ = true;
};

}  // namespace QelSDK
