// The picture and sound id lists over arbitrary bytes: every line yields at
// most one entry, and every entry resolves to a path.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzQuiet.h"
#include "scene/adv/AdvAssetPaths.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IdList list;
    LoadIdListFromMemory(std::string(reinterpret_cast<const char*>(data), size), list);
    if (list.size() > size / 2 + 1) __builtin_trap();
    for (const auto& [id, name] : list) {
        (void)id;
        if (name.size() > size) __builtin_trap();
        ImagePathFromNumber(id, list);
        VoicePathFromNumber(id);
    }
    return 0;
}
