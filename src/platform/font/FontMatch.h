#pragma once
// Finds the font file for a GDI face name through fontconfig.

#include <optional>
#include <string>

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

}  // namespace platform::font
