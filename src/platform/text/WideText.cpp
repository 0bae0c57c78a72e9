/*
 * Converts between UTF-16 and CP932 by way of UTF-8, the form the converters in Text.cpp take and
 * give. Towards CP932, surrogate pairs are joined into one code point before encoding; on the way
 * back, code points from 0x10000 up are split into pairs again. Losses in either step end up in
 * the caller's one flag.
 */
#include "platform/text/WideText.h"

#include "platform/text/Text.h"

namespace platform {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::string WideToCp932(std::u16string_view wide, bool* complete) {
    std::string utf8;
    bool whole = true;
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] < 0xE000) {
            // Each half carries ten bits. For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The extra step of i keeps the low half from being read again as unpaired.
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            whole = false;
            continue;
        }
        AppendUtf8(utf8, c);
    }
    bool converted = true;
    std::string out = Utf8ToCp932(utf8, &converted);
    // A lone surrogate never reaches the converter, so its loss is known only from `whole`; both
    // flags must hold.
    if (complete) *complete = whole && converted;
    return out;
}

std::u16string Cp932ToWide(std::string_view cp932, bool* complete) {
    std::string utf8 = Cp932ToUtf8(cp932, complete);
    std::u16string wide;
    for (size_t i = 0; i < utf8.size();) {
        // The UTF-8 comes from the converter, so every sequence is whole.
        auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the number of bytes that follow, and the mask keeps its payload
        // bits. E3 81 82 has two more bytes and mask 0x0F, so c goes 3, 0xC1, 0x3042.
        int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += extra + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            wide.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            wide.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            wide.push_back(static_cast<char16_t>(c));
        }
    }
    return wide;
}

}  // namespace platform
