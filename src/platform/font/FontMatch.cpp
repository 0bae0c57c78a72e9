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
    const char* fullName;  // the stand-in's Japanese full name
};
constexpr Alias kAliases[] = {
    {"ＭＳ ゴシック", "IPAGothic", "IPAゴシック"},
    {"ＭＳ 明朝", "IPAMincho", "IPA明朝"},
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

bool FontconfigReady() {
    static Fontconfig fontconfig;
    return fontconfig.Ready();
}

// The value of a localised property (full name, family) in the language,
// else its first value; empty when the face has none.
std::string Localised(FcPattern* face, const char* object, const char* langObject,
                      const std::string& lang) {
    FcChar8* first = nullptr;
    for (int i = 0;; ++i) {
        FcChar8* value = nullptr;
        if (FcPatternGetString(face, object, i, &value) != FcResultMatch || !value) break;
        if (!first) first = value;
        FcChar8* valueLang = nullptr;
        if (FcPatternGetString(face, langObject, i, &valueLang) == FcResultMatch && valueLang &&
            std::string(reinterpret_cast<const char*>(valueLang)).rfind(lang, 0) == 0)
            return reinterpret_cast<const char*>(value);
    }
    return first ? reinterpret_cast<const char*>(first) : std::string();
}

std::optional<FaceFile> Lookup(const std::string& family) {
    if (!FontconfigReady()) return std::nullopt;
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

// The face whose full name is exactly `fullName` (the names the font
// enumeration lists); nothing when no face has it.
std::optional<FaceFile> LookupFullName(const std::string& fullName) {
    if (fullName.empty() || !FontconfigReady()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern, FC_FULLNAME, reinterpret_cast<const FcChar8*>(fullName.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, static_cast<char*>(nullptr));
    FcFontSet* set = objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    std::optional<FaceFile> found;
    FcChar8* file = nullptr;
    if (set && set->nfont > 0 &&
        FcPatternGetString(set->fonts[0], FC_FILE, 0, &file) == FcResultMatch && file) {
        FaceFile face;
        face.path = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(set->fonts[0], FC_INDEX, 0, &index) == FcResultMatch)
            face.index = index;
        found = face;
    }
    if (set) FcFontSetDestroy(set);
    if (objects) FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

std::string AliasFullName(const std::string& cp932Face) {
    const std::string name = Cp932ToUtf8(cp932Face);
    for (const Alias& alias : kAliases)
        if (name == alias.windowsFace) return Utf8ToCp932(alias.fullName);
    return {};
}

std::vector<FaceListing> ListFaces(const std::string& lang) {
    std::vector<FaceListing> out;
    if (!FontconfigReady()) return out;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return out;
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FULLNAME, FC_FULLNAMELANG, FC_FONTFORMAT,
                         FC_OUTLINE, FC_SPACING, static_cast<char*>(nullptr));
    FcFontSet* set = objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* face = set->fonts[i];
        FaceListing listing;
        listing.fullName = Localised(face, FC_FULLNAME, FC_FULLNAMELANG, lang);
        if (listing.fullName.empty())
            listing.fullName = Localised(face, FC_FAMILY, FC_FAMILYLANG, lang);
        FcChar8* format = nullptr;
        if (FcPatternGetString(face, FC_FONTFORMAT, 0, &format) == FcResultMatch && format)
            listing.format = reinterpret_cast<const char*>(format);
        FcBool outline = FcFalse;
        if (FcPatternGetBool(face, FC_OUTLINE, 0, &outline) == FcResultMatch)
            listing.outline = outline == FcTrue;
        int spacing = FC_PROPORTIONAL;
        if (FcPatternGetInteger(face, FC_SPACING, 0, &spacing) == FcResultMatch)
            listing.spacing = spacing;
        if (!listing.fullName.empty()) out.push_back(std::move(listing));
    }
    if (set) FcFontSetDestroy(set);
    if (objects) FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return out;
}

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
    // A full name as the font enumeration lists it names its face exactly.
    std::optional<FaceFile> face = LookupFullName(family);
    if (!face) face = Lookup(family);
    if (matched.size() >= kRemembered) matched.clear();
    if (face) matched.emplace(cp932Face, face);
    return face;
}

}  // namespace platform::font
