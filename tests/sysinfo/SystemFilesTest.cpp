// Readers of the system's description files and wide texts.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "QelSDK/Auxiliary/QelText.h"
#include "platform/system/SystemFiles.h"
#include "platform/system/SystemVersion.h"
#include "platform/text/WideText.h"

namespace {

// The leading blank line must not end the parse before the first block. The second block has
// another vendor and clock, so values leaking in from it would show.
TEST(CpuInfo, ReadsTheFirstProcessorOnly) {
    platform::CpuInfo info = platform::ParseCpuInfo(
        "\n"
        "processor\t: 0\n"
        "vendor_id\t: GenuineIntel\n"
        "cpu family\t: 6\n"
        "model\t\t: 158\n"
        "model name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz  \n"
        "stepping\t: 10\n"
        "cpu MHz\t\t: 3191.998\n"
        "flags\t\t: fpu vme: de\n"
        "\n"
        "processor\t: 1\n"
        "vendor_id\t: Other\n"
        "cpu MHz\t\t: 800.000\n");
    EXPECT_EQ(info.vendorId, "GenuineIntel");
    // The input line ends in two blanks, which must be cut, while the blanks inside the name stay.
    EXPECT_EQ(info.modelName, "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz");
    EXPECT_EQ(info.family, 6);
    EXPECT_EQ(info.model, 158);
    EXPECT_EQ(info.stepping, 10);
    // The numbers are optional values, so presence is asserted before the dereference below.
    ASSERT_TRUE(info.megahertz);
    EXPECT_DOUBLE_EQ(*info.megahertz, 3191.998);
}

// Each number fails in its own way: no digits, too large for the type, nothing after the colon,
// and digits followed by letters. "12abc" must be refused whole and not read as 12. The last line
// has neither a colon nor a newline and must do no harm.
TEST(CpuInfo, BadOrMissingNumbersStayEmpty) {
    platform::CpuInfo info = platform::ParseCpuInfo(
        "cpu family : six\nmodel : 99999999999999999999\nstepping :\ncpu MHz : 12abc\nno colon");
    EXPECT_FALSE(info.family);
    EXPECT_FALSE(info.model);
    EXPECT_FALSE(info.stepping);
    EXPECT_FALSE(info.megahertz);
    EXPECT_TRUE(info.vendorId.empty());
    EXPECT_TRUE(platform::ParseCpuInfo("").modelName.empty());
}

TEST(OsRelease, ValuesLoseTheirQuotingAndEscapes) {
    // Covers the quoting forms: single quotes keep the double quotes inside them, double quotes
    // resolve backslash before a quote, a dollar sign and another backslash, and a bare value
    // loses the carriage return of a CRLF line.
    std::map<std::string, std::string> f = platform::ParseOsRelease(
        "# comment\n"
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
        "NAME='Single \"quoted\"'\n"
        "VERSION_ID=12\r\n"
        "ESCAPED=\"a \\\"b\\\" \\$c \\\\d\"\n"
        "  INDENTED = x\n"
        "UNCLOSED=\"never ends\n"
        "=novalue\n"
        "BAD-KEY=1\n"
        "EMPTY=\n"
        "LAST=wins\n"
        "LAST=\"twice\"");
    // Comparing the whole map also proves what is dropped: the indented line, the unclosed quote,
    // the line without a name and the name with a hyphen leave no entry. EMPTY does get one, with
    // an empty value, and the later of the two LAST lines wins.
    std::map<std::string, std::string> expected = {
        {"PRETTY_NAME", "Debian GNU/Linux 12 (bookworm)"},
        {"NAME", "Single \"quoted\""},
        {"VERSION_ID", "12"},
        {"ESCAPED", "a \"b\" $c \\d"},
        {"EMPTY", ""},
        {"LAST", "twice"},
    };
    EXPECT_EQ(f, expected);
}

// The three numbers are compared only when ok is true; for a refused release they are fillers.
struct ReleaseCase {
    const char* release;
    bool ok;
    std::uint32_t major, minor, build;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.release; }

class KernelRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(KernelRelease, GivesMajorMinorAndPatchAsBuild) {
    platform::OSVERSIONINFO info{};
    // A marker value: a refused release must leave the build number as it was.
    info.buildNumber = 1234;
    EXPECT_EQ(platform::ParseKernelRelease(GetParam().release, &info), GetParam().ok);
    if (!GetParam().ok) {
        EXPECT_EQ(info.buildNumber, 1234u);
        return;
    }
    EXPECT_EQ(info.majorVersion, GetParam().major);
    EXPECT_EQ(info.minorVersion, GetParam().minor);
    EXPECT_EQ(info.buildNumber, GetParam().build);
    EXPECT_EQ(info.platformId, platform::VER_PLATFORM_WIN32_NT);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, KernelRelease,
    ::testing::Values(ReleaseCase{"6.1.0-18-amd64", true, 6, 1, 0},
                      ReleaseCase{"5.15.153.1-microsoft-standard-WSL2", true, 5, 15, 153},
                      ReleaseCase{"4.19-rc1", true, 4, 19, 0}, ReleaseCase{"6", true, 6, 0, 0},
                      ReleaseCase{"3.", true, 3, 0, 0},
                      ReleaseCase{"99999999999.1.2", true, 0xFFFFFFFFu, 1, 2},
                      ReleaseCase{"", false, 0, 0, 0}, ReleaseCase{"linux", false, 0, 0, 0}));

TEST(SystemVersion, RecordOfTheWrongSizeIsRefused) {
    platform::OSVERSIONINFO info{};
    // The caller has to state the size of its record before the call; any test that calls
    // GetVersionEx itself must fill it in.
    info.size = 0;
    EXPECT_FALSE(platform::GetVersionEx(&info));
    info.size = sizeof(info);
    EXPECT_TRUE(platform::GetVersionEx(&info));
}

TEST(WideText, BecomesCp932AndDropsWhatItCannotHold) {
    EXPECT_EQ(platform::WideToCp932(u"abc 日本"), std::string("abc ") + SJIS("日本"));
    // A surrogate pair outside CP932, and lone surrogates, are dropped.
    EXPECT_EQ(platform::WideToCp932(u"a\U0001F600b"), "ab");
    // Built one code unit at a time because a universal character name in a literal may not name a
    // surrogate. The high half is followed by a plain letter and the low half has nothing before
    // it, so neither forms a pair.
    std::u16string lone = u"a";
    lone.push_back(char16_t(0xD800));
    lone += u"b";
    lone.push_back(char16_t(0xDC00));
    EXPECT_EQ(platform::WideToCp932(lone), "ab");
}

// Files under /proc usually report a size of zero, so their content is only found by reading to
// the end. The second argument caps the bytes returned, and a file that cannot be opened gives an
// empty string.
TEST(SystemFile, ReadsProcFilesUpToTheLimit) {
    EXPECT_FALSE(platform::ReadSystemFile("/proc/self/status").empty());
    EXPECT_EQ(platform::ReadSystemFile("/proc/self/status", 10).size(), 10u);
    EXPECT_TRUE(platform::ReadSystemFile("/no/such/file").empty());
}

}  // namespace
