#pragma once
// Shift-JIS aware text and path helpers. A lead byte (0x81-0x9F, 0xE0-0xFC)
// and the byte after it are one character: no helper splits the pair or
// takes its second byte (which may be 0x5C, '\') for a separator or a dot.
// A lead byte that ends the text stands alone; nothing is read past the end.

#include <cstddef>
#include <string>

namespace QelSDK {

inline bool IsSjisLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Bytes of the character at `i`: 2 for a lead byte with a byte after it,
// else 1.
inline size_t GetCharWidth(const std::string& text, size_t i) {
    return IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// Number of characters; a double-byte character counts once.
int GetCharCount(const std::string& text);

// The text before the last '\' or '/'; empty when there is none or when it
// is the first byte.
std::string GetPathDirectory(const std::string& path);

// The text after the last '.', never taking the last byte as the dot.
std::string GetPathExtension(const std::string& path);

// The text after the directory part and its '\'.
std::string GetPathFileName(const std::string& path);

// A copy with the single-byte letters A-Z lower-cased.
std::string ToLower(const std::string& text);

// A copy with every '/' that is not a trail byte turned into '\'.
std::string ToBackslashes(const std::string& path);

// A copy without a lead byte that ends the text alone (an unpaired lead
// byte would take along whatever is written after it).
std::string TrimLoneLeadByte(const std::string& text);

}  // namespace QelSDK
