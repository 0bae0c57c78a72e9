// Text conversions between CP932 and UTF-8 over arbitrary bytes: file names
// and texts from data files pass through them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "QelSDK/Auxiliary/QelText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string utf8 = QelSDK::FromSjis(bytes);
    std::string back = QelSDK::ToSjis(utf8);
    // Whatever survives the first conversion converts back unchanged.
    if (QelSDK::FromSjis(back) != utf8) __builtin_trap();
    QelSDK::ToSjis(bytes);
    return 0;
}
