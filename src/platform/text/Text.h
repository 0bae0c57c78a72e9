#pragma once
// Conversions between the engine's Shift-JIS (code page 932) byte strings
// and the UTF-8 of the operating system, SDL and the sources.

#include <string>
#include <string_view>

namespace platform {

// UTF-8 to CP932. Characters that CP932 cannot hold, and malformed UTF-8,
// are dropped; `complete` (when given) tells whether anything was dropped.
std::string Utf8ToCp932(std::string_view utf8, bool* complete = nullptr);

// CP932 to UTF-8. Bytes that are not valid CP932 are dropped; `complete`
// tells whether anything was dropped.
std::string Cp932ToUtf8(std::string_view cp932, bool* complete = nullptr);

}  // namespace platform
