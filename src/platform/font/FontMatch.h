#pragma once
// Finds the font file for a GDI face name through fontconfig.

#include <optional>
#include <string>
#include <vector>

namespace platform::font {

struct FaceFile {
    std::string path;
    int index = 0;  // the face within a collection
};

// The file of the face closest to `cp932Face`: the two system faces the
// game names are the IPA fonts; any other name (or an empty one) takes
// fontconfig's best Japanese monospace match. Nothing when fontconfig
// knows no font at all. Not locked: the caller serialises.
std::optional<FaceFile> MatchFace(const std::string& cp932Face);

// The full name (CP932) of the face a system face name stands for here
// ("ＭＳ ゴシック" is "IPAゴシック"); empty for a name that is no alias.
std::string AliasFullName(const std::string& cp932Face);

// One face fontconfig knows for a language, as listed.
struct FaceListing {
    std::string fullName;  // UTF-8: the language's own full name when the face has one
    std::string format;    // fontconfig's font format ("TrueType", "CFF", ...)
    bool outline = false;
    int spacing = 0;  // fontconfig's spacing: 0 proportional, 90 dual, 100 mono, 110 cell
};

// Every face that covers the language (an RFC 3066 tag such as "ja"), in
// fontconfig's order; empty when fontconfig knows none.
std::vector<FaceListing> ListFaces(const std::string& lang);

}  // namespace platform::font
