// "data/SaveData%03d.dat" from arbitrary bytes: only a whole record is
// taken; anything else leaves the game in memory as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzGameFolder.h"
#include "FuzzQuiet.h"
#include "GameRoutine/CSaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (QuietDiagnostics(), EnterFuzzGameFolder(), true);
    (void)ready;
    PutFuzzFile("data/SaveData000.dat", data, size);
    CSaveData save;
    save.Reset();
    SaveDataRecord before = save.GetRecord();
    int result = save.Load(0);
    if (result == 0) {
        if (size != sizeof(SaveDataRecord)) __builtin_trap();
        if (std::memcmp(&save.GetRecord(), data, size) != 0) __builtin_trap();
    } else if (std::memcmp(&save.GetRecord(), &before, sizeof(before)) != 0) {
        __builtin_trap();
    }
    for (int i = 0; i < save.GetValueCount(); ++i) save.GetValue(i);
    save.GetValue(210);
    return 0;
}
