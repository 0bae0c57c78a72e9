#pragma once
// Wide (UTF-16) texts of the system's interfaces as the engine's CP932
// bytes, as WideCharToMultiByte with the ANSI code page gives them, and
// back, as MultiByteToWideChar does.

#include <string>
#include <string_view>

namespace platform {

// Characters CP932 cannot hold, and unpaired surrogates, are dropped;
// `complete` (when given) tells whether anything was dropped.
std::string WideToCp932(std::u16string_view wide, bool* complete = nullptr);

// Bytes that are not valid CP932 are dropped; `complete` tells whether
// anything was dropped.
std::u16string Cp932ToWide(std::string_view cp932, bool* complete = nullptr);

}  // namespace platform
