// "data/system.dat" from arbitrary bytes: whatever the file holds, every
// getter answers within the range its writers give it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "CSystemData.h"
#include "FuzzGameFolder.h"
#include "FuzzQuiet.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (QuietDiagnostics(), EnterFuzzGameFolder(), true);
    (void)ready;
    PutFuzzFile(CSystemData::kFileName, data, size);
    auto system = std::make_unique<CSystemData>();
    Check(system->Load() == 0);

    Check(system->GetScreenMode() >= 0 && system->GetScreenMode() <= 2);
    for (int i = 0; i < 4; ++i) {
        Check(system->GetVolume(i) >= 0 && system->GetVolume(i) <= 10000);
        system->IsSoundOn(i);
    }
    Check(system->GetTextSpeed() >= 0 && system->GetTextSpeed() <= 50);
    Check(system->GetAutoSpeed() >= 0 && system->GetAutoSpeed() <= 180);
    Check(system->GetWindowAlpha() >= 0 && system->GetWindowAlpha() <= 255);
    Check(system->GetSaveCursor() >= -1 && system->GetSaveCursor() <= 20);
    Check(system->GetSavePage() >= 0 && system->GetSavePage() <= 9);
    std::string font;
    system->GetFontName(font);
    Check(font.size() <= 255);
    // The name never ends on a lead byte without its second byte.
    std::size_t i = 0;
    while (i < font.size()) i += QelSDK::GetCharWidth(font, i);
    Check(i == font.size() &&
          (font.empty() || !QelSDK::IsSjisLeadByte(static_cast<unsigned char>(font.back())) ||
           (font.size() >= 2 && QelSDK::GetCharWidth(font, font.size() - 2) == 2)));
    for (int s = 0; s < 18; ++s) system->IsStamp(s);
    for (int e = 0; e < 64; ++e) system->IsUnlocked(e);
    system->IsTextRead(249, 8191);

    // What was read writes back and reads back the same.
    Check(system->Save() == 0);
    auto again = std::make_unique<CSystemData>();
    Check(again->Load() == 0);
    SystemDataRecord a = system->GetRecord();
    Check(__builtin_memcmp(&a, &again->GetRecord(), sizeof(a)) == 0);
    return 0;
}
