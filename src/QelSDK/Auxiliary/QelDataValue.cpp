#include "QelSDK/Auxiliary/QelDataValue.h"

#include <climits>

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

CDataValue::CDataValue(int n) : text_(std::to_string(n)), number_(1) {}

void CDataValue::SetText(const std::string& token) {
    if (!token.empty() && token[0] == '"') {
        // The closing quote is dropped when there is one; a string that runs
        // to the end of the text without it keeps all its bytes.
        size_t end = token.size() > 1 && token.back() == '"' ? token.size() - 1 : token.size();
        text_ = token.substr(1, end - 1);
        number_ = 0;
    } else if (!token.empty() && ((token[0] >= '0' && token[0] <= '9') || token[0] == '-')) {
        text_ = token;
        number_ = 1;
    } else {
        text_ = token;
        number_ = 0;
    }
}

int CDataValue::GetInt(int& out) const {
    if (!number_) {
        LogMessage(QEL_HERE, 0, SJIS("文字列を数値で取り出そうとしています %s"), text_.c_str());
        return 1;
    }
    size_t i = 0;
    bool negative = false;
    if (i < text_.size() && (text_[i] == '-' || text_[i] == '+')) negative = text_[i++] == '-';
    // Accumulated as a negative number, whose range holds INT_MIN.
    long long value = 0;
    for (; i < text_.size() && text_[i] >= '0' && text_[i] <= '9'; ++i) {
        value = value * 10 - (text_[i] - '0');
        if (value < INT_MIN) {
            value = INT_MIN - 1LL;  // saturated; keep reading the digits
        }
    }
    if (negative) {
        out = value < INT_MIN ? INT_MIN : static_cast<int>(value);
    } else {
        out = -value > INT_MAX ? INT_MAX : static_cast<int>(-value);
    }
    return 0;
}

int CDataValue::GetString(std::string& out) const {
    if (number_) {
        LogMessage(QEL_HERE, 0, SJIS("数値を文字列で取り出そうとしています %s"), text_.c_str());
        return 1;
    }
    out = text_;
    return 0;
}

std::string CDataValue::ToText() const {
    // A lone lead byte at the end would swallow the separator written next.
    std::string text = TrimLoneLeadByte(text_);
    if (number_) return text;
    const std::string wideQuote = SJIS("＂");
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsSjisLeadByte(c) && i + 1 < text.size()) {
            out += text[i];
            out += text[++i];
        } else if (c == '"') {
            out += wideQuote;
        } else {
            out += text[i];
        }
    }
    out += '"';
    return out;
}

}  // namespace QelSDK
