#include "platform/font/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <map>

#include "platform/text/Text.h"

namespace platform::font {
namespace {

// The faces of the Windows system that the game asks for by name, and the
// faces that stand in for them here (UTF-8).
struct Alias {
    const char* windowsFace;
    const char* family;
};
constexpr Alias kAliases[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ 明朝", "IPAMincho"},
};

// Fontconfig's configuration lives from the first match to exit; nothing
// of it is held between matches, so it can be let go then.
class Fontconfig {
public:
    Fontconfig() : ready_(FcInit() == FcTrue) {}
    ~Fontconfig() {
        if (ready_) FcFini();
    }
    Fontconfig(const Fontconfig&) = delete;
    Fontconfig& operator=(const Fontconfig&) = delete;
    bool Ready() const { return ready_; }

private:
    bool ready_;
};

std::optional<FaceFile> Lookup(const std::string& family) {
    static Fontconfig fontconfig;
    if (!fontconfig.Ready()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return std::nullopt;
    if (!family.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FaceFile> found;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        FaceFile face;
        face.path = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
        found = face;
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace

std::optional<FaceFile> MatchFace(const std::string& cp932Face) {
    // Matching reads fontconfig's whole font list; a face is asked for many
    // times (every font of the text window), so each name is matched once.
    // The names come from data, so only so many are remembered.
    constexpr std::size_t kRemembered = 64;
    static std::map<std::string, std::optional<FaceFile>> matched;
    auto known = matched.find(cp932Face);
    if (known != matched.end()) return known->second;

    std::string family = Cp932ToUtf8(cp932Face);
    for (const Alias& alias : kAliases) {
        if (family == alias.windowsFace) {
            family = alias.family;
            break;
        }
    }
    std::optional<FaceFile> face = Lookup(family);
    if (matched.size() >= kRemembered) matched.clear();
    if (face) matched.emplace(cp932Face, face);
    return face;
}

}  // namespace platform::font
