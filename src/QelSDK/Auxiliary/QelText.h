#pragma once
// Japanese texts are written in the sources as UTF-8 and used by the engine
// as Shift-JIS (CP932) bytes. SJIS("...") converts a literal once, at its
// first use, and yields a pointer that stays valid for the whole run.

#include <string>
#include <string_view>

namespace QelSDK {

// UTF-8 to CP932; characters CP932 cannot hold are dropped.
std::string ToSjis(std::string_view utf8);

// CP932 to UTF-8, for tests and diagnostics output.
std::string FromSjis(std::string_view sjis);

}  // namespace QelSDK

#define SJIS(utf8_literal)                                                        \
    ([]() -> const char* {                                                        \
        static const std::string converted_ = ::QelSDK::ToSjis(utf8_literal);    \
        return converted_.c_str();                                                \
    }())
