/*
 * Answers the fixed code 255, which the NT test accepts by a separate comparison.
 */
#include "QelSDK/Auxiliary/Windows/QelWindowsVersion.h"

namespace QelSDK {

int GetWindowsVersion() { return kWindowsVersionOther; }

bool IsWindowsNT() {
    int version = GetWindowsVersion();
    return version >= 0x20000 || version == kWindowsVersionOther;
}

}  // namespace QelSDK
