#include "QelSDK/Auxiliary/Windows/QelWindowsVersion.h"

#include "QelSDK/Auxiliary/QelText.h"
#include "platform/system/Directory.h"

namespace QelSDK {

int GetWindowsVersion() { return kWindowsVersionOther; }

bool IsWindowsNT() {
    int version = GetWindowsVersion();
    return version >= 0x20000 || version == kWindowsVersionOther;
}

std::string GetCurrentDir() { return ToSjis(platform::GetCurrentDirectory()); }

}  // namespace QelSDK
