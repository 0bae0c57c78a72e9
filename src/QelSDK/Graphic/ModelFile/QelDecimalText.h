#pragma once
// Decimal numbers in model and scene text, read as the C locale writes
// them whatever the process locale: sign, digits, fraction, exponent; no
// hex, inf or nan. Each number ends at the first character that cannot
// continue it.

#include <cstddef>
#include <string_view>

namespace QelSDK {

// The length of the number at the start of the text; 0 when there is none.
// Without `fraction` only a sign and digits count.
std::size_t DecimalLength(std::string_view text, bool fraction);
// Integers saturate; 0 when there is none.
int ParseDecimalInt(std::string_view text);
// Values beyond the float range saturate, tiny ones become 0.
float ParseDecimalFloat(std::string_view text);

}  // namespace QelSDK
