#include "QelSDK/Graphic/ModelFile/QelDecimalText.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>

namespace QelSDK {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// The length of the decimal number at the start of `text`: sign, digits,
// fraction and exponent, in the C locale; no hex, inf or nan.
std::size_t DecimalLength(std::string_view text, bool fraction) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digitsStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    bool digits = i > digitsStart;
    if (!fraction) return digits ? i : 0;
    if (i < text.size() && text[i] == '.') {
        const std::size_t after = ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        digits = digits || i > after;
    }
    if (!digits) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t expStart = j;
        while (j < text.size() && IsDigit(text[j])) ++j;
        if (j > expStart) i = j;
    }
    return i;
}

// A decimal integer up to the first character that cannot continue it;
// saturates; 0 when there is none.
int ParseDecimalInt(std::string_view text) {
    const std::size_t n = DecimalLength(text, false);
    if (n == 0) return 0;
    const bool negative = text[0] == '-';
    long long value = 0;
    for (std::size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0; i < n; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// A decimal float; one beyond the float range saturates, 0 when there is
// none.
float ParseDecimalFloat(std::string_view text) {
    std::size_t n = DecimalLength(text, true);
    if (n == 0) return 0.0f;
    std::size_t start = text[0] == '+' ? 1 : 0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + n, value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Either far too large or far too small in magnitude.
        const std::size_t e = text.substr(0, n).find_first_of("eE");
        const bool huge = e != std::string_view::npos && text.substr(e + 1, 1) != "-";
        value = huge ? (text[0] == '-' ? -DBL_MAX : DBL_MAX) : 0.0;
    } else if (error != std::errc()) {
        return 0.0f;
    }
    return static_cast<float>(std::clamp<double>(value, -FLT_MAX, FLT_MAX));
}

}  // namespace QelSDK
