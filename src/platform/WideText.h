#pragma once
// Wide (UTF-16) texts of the system's interfaces as the engine's CP932
// bytes, as WideCharToMultiByte with the ANSI code page gives them.

#include <string>
#include <string_view>

namespace platform {

// Characters CP932 cannot hold, and unpaired surrogates, are dropped.
std::string WideToCp932(std::u16string_view wide);

}  // namespace platform
