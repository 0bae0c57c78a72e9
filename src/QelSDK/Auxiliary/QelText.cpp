/*
 * Hands both conversions straight to the platform layer and returns its result unchanged.
 */
#include "QelSDK/Auxiliary/QelText.h"

#include "platform/text/Text.h"

namespace QelSDK {

std::string ToSjis(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

std::string FromSjis(std::string_view sjis) { return platform::Cp932ToUtf8(sjis); }

}  // namespace QelSDK
