#pragma once
// What the engine knows of the operating system it runs on.

namespace QelSDK {

// Version codes: 0x10000-0x10002 the 9x line, 0x20000-0x20005 the NT line
// up to 5.1; 255 any other system. This system answers 255: it is newer
// than any of those and of the NT kind.
inline constexpr int kWindowsVersionOther = 255;
int GetWindowsVersion();

// True on an NT-class system, including the newer ones coded 255.
bool IsWindowsNT();

}  // namespace QelSDK
