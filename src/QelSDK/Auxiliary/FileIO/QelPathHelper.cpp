/*
 * Steps through text from its first byte by GetCharWidth, because only a forward walk can tell a
 * trail byte from a character of its own. The path functions share GetPathDirectory's idea of
 * where the last separator is, and the functions that change text work on a copy.
 */
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"

namespace QelSDK {

int GetCharCount(const std::string& text) {
    int count = 0;
    for (size_t i = 0; i < text.size(); i += GetCharWidth(text, i)) ++count;
    return count;
}

// "\adv\bg" gives "\adv", and "\adv" gives an empty text, so a caller that climbs level by level
// is sure to stop.
std::string GetPathDirectory(const std::string& path) {
    size_t last = 0;
    bool seen = false;
    for (size_t i = 0; i < path.size(); i += GetCharWidth(path, i)) {
        if (GetCharWidth(path, i) == 1 && (path[i] == '\\' || path[i] == '/')) {
            last = i;
            seen = true;
        }
    }
    return seen && last > 0 ? path.substr(0, last) : std::string();
}

std::string GetPathExtension(const std::string& path) {
    // Walks forwards so that a trail byte is never mistaken for a dot and
    // a double-byte character after the dot is kept whole; the last byte
    // is never taken as the dot.
    size_t start = std::string::npos;
    for (size_t i = 0; i + 1 < path.size(); i += GetCharWidth(path, i)) {
        if (GetCharWidth(path, i) == 1 && path[i] == '.') start = i + 1;
    }
    return start == std::string::npos ? std::string() : path.substr(start);
}

std::string GetPathFileName(const std::string& path) {
    if (path.empty()) return {};
    size_t d = GetPathDirectory(path).size();
    // For "\a.png" the directory part is empty, so this step removes the leading '\'.
    if (d < path.size() && path[d] == '\\') ++d;
    return path.substr(d);
}

std::string ToLower(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i < out.size();) {
        size_t width = GetCharWidth(out, i);
        // The width test matters because a trail byte can have the value of a letter A-Z, and
        // changing it would make another character.
        if (width == 1 && out[i] >= 'A' && out[i] <= 'Z')
            out[i] = static_cast<char>(out[i] - 'A' + 'a');
        i += width;
    }
    return out;
}

std::string ToBackslashes(const std::string& path) {
    std::string out = path;
    for (size_t i = 0; i < out.size();) {
        size_t width = GetCharWidth(out, i);
        if (width == 1 && out[i] == '/') out[i] = '\\';
        i += width;
    }
    return out;
}

std::string TrimLoneLeadByte(const std::string& text) {
    // The bytes 41 81 end in a lone lead byte and become 41. In 81 81 the last character starts at
    // 0 and is 2 bytes wide, so the text is kept.
    size_t last = 0;  // where the last character starts
    for (size_t i = 0; i < text.size(); i += GetCharWidth(text, i)) last = i;
    bool lone = !text.empty() && last + 1 == text.size() &&
                IsSjisLeadByte(static_cast<unsigned char>(text[last]));
    return lone ? text.substr(0, last) : text;
}

}  // namespace QelSDK
