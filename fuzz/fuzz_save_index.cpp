// "data/comm.dat" from arbitrary bytes (plain or compressed): a load keeps
// only the save screens' and the quick-save slots, and an index that loaded
// writes back to one that loads to the same slots and numbers.
#include <cstddef>
#include <cstdint>

#include "CSaveFileIndex.h"
#include "FuzzGameFolder.h"
#include "FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (QuietDiagnostics(), EnterFuzzGameFolder(), true);
    (void)ready;
    PutFuzzFile(CSaveFileIndex::kFileName, data, size);
    CSaveFileIndex index;
    if (index.Load() != 0) {
        if (!index.GetEntries().empty()) __builtin_trap();
        return 0;
    }
    for (const auto& [slot, entry] : index.GetEntries()) {
        if (!((slot >= 0 && slot < 200) || slot == 999)) __builtin_trap();
    }
    if (index.GetEntries().empty()) return 0;
    if (index.Save() != 0) __builtin_trap();
    CSaveFileIndex again;
    if (again.Load() != 0) __builtin_trap();
    if (again.GetEntries().size() != index.GetEntries().size()) __builtin_trap();
    auto b = again.GetEntries().begin();
    for (const auto& [slot, entry] : index.GetEntries()) {
        const SaveIndexEntry& other = b->second;
        if (b->first != slot || other.episode != entry.episode || other.flags != entry.flags ||
            other.thumbnailNo != entry.thumbnailNo)
            __builtin_trap();
        ++b;
    }
    return 0;
}
