#pragma once
// One value of a tagged data file: a number or a string, kept as the text it
// was read or made from (Shift-JIS bytes).

#include <cstdint>
#include <string>

namespace QelSDK {

class CDataValue {
public:
    // A string value with empty text.
    CDataValue() = default;
    // A string value with exactly that text.
    explicit CDataValue(const std::string& text) : text_(text) {}
    // A number value whose text is n in decimal.
    explicit CDataValue(int n);

    // Classifies a token of the text form: "..." is a string (without its
    // quotes), a token beginning with a digit or '-' a number, anything else
    // a string.
    void SetText(const std::string& token);

    // For a number: out = its leading decimal integer (saturated to the int
    // range) and 0. For a string: logs and answers 1, out untouched.
    int GetInt(int& out) const;
    // For a string: out = its text and 0. For a number: logs and answers 1.
    int GetString(std::string& out) const;
    std::int32_t IsNumber() const { return number_; }

    // The value as written to a file: a number's text, a string's text
    // between double quotes. A '"' inside a string is written as the
    // full-width '＂' so that it cannot end the string early.
    std::string ToText() const;

private:
    std::string text_;
    std::int32_t number_ = 0;  // 1 number, 0 string
};

}  // namespace QelSDK
