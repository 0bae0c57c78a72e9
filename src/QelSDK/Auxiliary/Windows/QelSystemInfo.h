#pragma once
// The operating-system and processor sections of the support report
// "systeminfo.txt". Each appends its lines (CP932, CR LF line ends) to the
// caller's text; a value that cannot be read leaves out its line.

#include <string>

namespace QelSDK {

// Version, product name, service pack, DirectX version and the DirectX
// diagnostic provider's system and display-device properties.
void GetWindowsCaps(std::string& text);

// Vendor, name and clock of the processor, and its feature line.
void GetCPUCaps(std::string& text);

}  // namespace QelSDK
