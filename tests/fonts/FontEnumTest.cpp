// The font family enumeration over the system's fontconfig: the Japanese
// faces by full name, their types and pitches, the character set and face
// filters, stopping, and the test seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelText.h"
#include "platform/font/FontEnum.h"
#include "platform/font/FontMatch.h"

namespace {

// What the callback was told about one face: its type flags and its pitch and family byte.
struct Seen {
    std::uint32_t type;
    std::uint8_t pitch;
};

// Collects the faces by full name. A map folds repeated names together and sorts them, so tests
// about order or duplicates gather a vector instead. An empty `face` leaves the face filter unset.
std::map<std::string, Seen> Enumerate(std::uint32_t charset, const std::string& face = {}) {
    std::map<std::string, Seen> seen;
    platform::LOGFONTA want;
    want.lfCharSet = charset;
    // copy() writes no terminator, and the limit keeps it off the last byte of the field.
    face.copy(want.lfFaceName, platform::LF_FACESIZE - 1);
    platform::EnumFontFamiliesExA(
        platform::HDC{}, want,
        [&seen](const platform::ENUMLOGFONTEXA& font, const platform::NEWTEXTMETRICA& metric,
                std::uint32_t type) {
            seen[font.elfFullName] = {type, metric.tmPitchAndFamily};
            // Any answer but 0 asks for the next face.
            return 1;
        },
        0);
    return seen;
}

TEST(FontEnum, TheIpaFacesByTheirJapaneseNames) {
    const auto seen = Enumerate(platform::SHIFTJIS_CHARSET);
    const std::string gothic = QelSDK::ToSjis("IPAゴシック");
    const std::string pgothic = QelSDK::ToSjis("IPA Pゴシック");
    ASSERT_TRUE(seen.count(gothic));
    ASSERT_TRUE(seen.count(QelSDK::ToSjis("IPA明朝")));
    ASSERT_TRUE(seen.count(pgothic));
    // No English duplicate of a face with a Japanese name.
    EXPECT_FALSE(seen.count("IPAGothic"));
    EXPECT_EQ(seen.at(gothic).type & platform::TRUETYPE_FONTTYPE, platform::TRUETYPE_FONTTYPE);
    // The flag reads the wrong way round, as in GDI: TMPF_FIXED_PITCH is clear for a fixed-pitch
    // font and set for a proportional one.
    EXPECT_EQ(seen.at(gothic).pitch & platform::TMPF_FIXED_PITCH, 0);
    EXPECT_EQ(seen.at(pgothic).pitch & platform::TMPF_FIXED_PITCH, platform::TMPF_FIXED_PITCH);
}

TEST(FontEnum, OneCallPerNameInNameOrder) {
    // A vector keeps the order of the calls and any repeated name, both of which the map in
    // Enumerate would hide.
    std::vector<std::string> names;
    platform::LOGFONTA want;
    want.lfCharSet = platform::SHIFTJIS_CHARSET;
    platform::EnumFontFamiliesExA(
        platform::HDC{}, want,
        [&names](const platform::ENUMLOGFONTEXA& font, const platform::NEWTEXTMETRICA&,
                 std::uint32_t) {
            names.push_back(font.elfFullName);
            return 1;
        },
        0);
    // An empty list would pass the two checks below without showing anything.
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Looking at neighbours is enough to find any duplicate, because the names are known to be
    // sorted.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

TEST(FontEnum, CharsetAndFaceFilters) {
    EXPECT_FALSE(Enumerate(platform::DEFAULT_CHARSET).empty());
    EXPECT_TRUE(Enumerate(0 /* ANSI */).empty());
    const std::string mincho = QelSDK::ToSjis("IPA明朝");
    // The filter takes the same full name that the enumeration reports, so a listed name can be
    // passed straight back to find that one face.
    const auto one = Enumerate(platform::SHIFTJIS_CHARSET, mincho);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.begin()->first, mincho);
    EXPECT_TRUE(Enumerate(platform::SHIFTJIS_CHARSET, "No such face").empty());
}

TEST(FontEnum, ACallbackAnswering0StopsAndIsAnswered) {
    int calls = 0;
    platform::LOGFONTA want;
    want.lfCharSet = platform::SHIFTJIS_CHARSET;
    const int answer = platform::EnumFontFamiliesExA(
        platform::HDC{}, want,
        [&calls](const platform::ENUMLOGFONTEXA&, const platform::NEWTEXTMETRICA&, std::uint32_t) {
            ++calls;
            return 0;
        },
        0);
    // The enumeration answers what the last callback answered, here the 0 that stopped it after a
    // single face.
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(calls, 1);
}

TEST(FontEnum, TheHookListsItsFacesAsGivenAndCutsLongNames) {
    // A reported name holds at most 63 bytes: 70 letters are cut to 63. In the second name the
    // two-byte character fills bytes 62 and 63; a plain cut at 63 would leave its lead byte alone,
    // so the name ends at 62.
    const std::string longName(70, 'a');
    std::string doubleAtTheEdge(62, 'b');
    doubleAtTheEdge += QelSDK::ToSjis("あ");  // bytes 62 and 63: cut whole
    platform::SetFontFamilyHook(std::make_shared<const std::vector<platform::FontFamilyRecord>>(
        std::vector<platform::FontFamilyRecord>{
            {"Zed", platform::RASTER_FONTTYPE, 1},
            {longName, platform::TRUETYPE_FONTTYPE, 0},
            {doubleAtTheEdge, platform::TRUETYPE_FONTTYPE, 0}}));
    std::vector<std::string> names;
    platform::LOGFONTA want;
    want.lfCharSet = platform::SHIFTJIS_CHARSET;
    platform::EnumFontFamiliesExA(
        platform::HDC{}, want,
        [&names](const platform::ENUMLOGFONTEXA& font, const platform::NEWTEXTMETRICA&,
                 std::uint32_t) {
            names.push_back(font.elfFullName);
            return 1;
        },
        0);
    // The hook is global and is removed before the first ASSERT, which would leave the test on
    // failure and let the fake faces reach later tests.
    platform::SetFontFamilyHook(nullptr);
    ASSERT_EQ(names.size(), 3u);
    // The hook's faces keep the order they were given in; sorted by name, "Zed" would still come
    // first here, since capitals sort before small letters.
    EXPECT_EQ(names[0], "Zed");
    EXPECT_EQ(names[1], std::string(63, 'a'));
    EXPECT_EQ(names[2], std::string(62, 'b'));
}

TEST(FontEnum, TheSystemFacesStandInsByTheirListedNames) {
    EXPECT_EQ(platform::GetFaceAliasFullName(QelSDK::ToSjis("ＭＳ ゴシック")),
              QelSDK::ToSjis("IPAゴシック"));
    EXPECT_EQ(platform::GetFaceAliasFullName(QelSDK::ToSjis("ＭＳ 明朝")),
              QelSDK::ToSjis("IPA明朝"));
    EXPECT_EQ(platform::GetFaceAliasFullName("Arial"), "");
}

TEST(FontEnum, EveryListedNameOpensItsOwnFace) {
    // A listed full name opens the face it names, as the alias does.
    const auto mincho = platform::font::MatchFace(QelSDK::ToSjis("IPA明朝"));
    const auto alias = platform::font::MatchFace(QelSDK::ToSjis("ＭＳ 明朝"));
    const auto gothic = platform::font::MatchFace(QelSDK::ToSjis("IPAゴシック"));
    // The results are dereferenced below, so all of them must hold a match first.
    ASSERT_TRUE(mincho && alias && gothic);
    EXPECT_EQ(mincho->path, alias->path);
    EXPECT_NE(mincho->path, gothic->path);
    const auto pgothic = platform::font::MatchFace(QelSDK::ToSjis("IPA Pゴシック"));
    ASSERT_TRUE(pgothic);
    // The proportional and the fixed face have similar names but must open different files.
    EXPECT_NE(pgothic->path, gothic->path);
}

}  // namespace
