#pragma once
// Lower-casing of names that are plain ASCII (library names, registry keys).

#include <string>
#include <string_view>

namespace platform {

inline std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace platform
