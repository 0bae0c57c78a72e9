#include <gtest/gtest.h>

#include <string>

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelText.h"

using namespace QelSDK;

namespace {

// "ソ" is 0x83 0x5C: its trail byte is a backslash.
const std::string kSo = "\x83\x5C";
// "表" is 0x95 0x5C.
const std::string kHyo = "\x95\x5C";

TEST(PathHelper, TheSampleCharactersHaveBackslashTrailBytes) {
    EXPECT_EQ(std::string(SJIS("ソ")), kSo);
    EXPECT_EQ(std::string(SJIS("表")), kHyo);
}

TEST(PathHelper, DirectoryFileNameAndExtension) {
    struct Case {
        std::string path, directory, fileName, extension;
    };
    const Case cases[] = {
        {"\\system\\mouse.txt", "\\system", "mouse.txt", "txt"},
        {"\\mouse.txt", "", "mouse.txt", "txt"},
        {"mouse.txt", "", "mouse.txt", "txt"},
        {"a.b.png", "", "a.b.png", "png"},
        {"abc.", "", "abc.", ""},
        {"abc", "", "abc", ""},
        {"", "", "", ""},
        {"x", "", "x", ""},
        {"sys/adv/a.png", "sys/adv", "/a.png", "png"},  // callers pass '\' paths
        // A trail byte 0x5C ends no directory part and is no separator.
        {"\\" + kSo + "\\" + kHyo + ".txt", "\\" + kSo, kHyo + ".txt", "txt"},
        {kSo + kHyo, "", kSo + kHyo, ""},
        {"dir\\" + kSo, "dir", kSo, ""},
        // A double-byte extension is kept whole.
        {"a." + kSo + kHyo, "", "a." + kSo + kHyo, kSo + kHyo},
        // A lone lead byte at the end is taken alone.
        {"dir\\a.\x83", "dir", "a.\x83", "\x83"},
        {"dir\\\x83", "dir", "\x83", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPathDirectory(c.path), c.directory) << c.path;
        EXPECT_EQ(GetPathFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(GetPathExtension(c.path), c.extension) << c.path;
    }
}

TEST(PathHelper, ToLowerLeavesDoubleByteCharactersAlone) {
    // 0x82 0x60 is the full-width 'Ａ'; its trail byte must not change even
    // where it looks like an upper-case letter (0x83 0x41 'ア').
    std::string text = "ABC" + kSo + "\x83\x41" + "xY\x82\x60Z";
    EXPECT_EQ(ToLower(text), "abc" + kSo + "\x83\x41" + "xy\x82\x60z");
    EXPECT_EQ(ToLower("\x83"), "\x83");
}

TEST(PathHelper, GetCharCountCountsPairsOnce) {
    EXPECT_EQ(GetCharCount("a" + kSo + "b"), 3);
    EXPECT_EQ(GetCharCount(""), 0);
    EXPECT_EQ(GetCharCount("ab\x83"), 3);  // a lone lead byte counts alone
}

TEST(PathHelper, BackslashesReplaceSlashesButNotTrailBytes) {
    EXPECT_EQ(ToBackslashes("script/script001.txt"), "script\\script001.txt");
    // 0x83 0x2F is not valid CP932, but the pair is still one character.
    EXPECT_EQ(ToBackslashes("a/\x83/b"), "a\\\x83/b");
}

TEST(PathHelper, TrimLoneLeadByteDropsOnlyAnUnpairedLastByte) {
    EXPECT_EQ(TrimLoneLeadByte("ab\x83"), "ab");
    EXPECT_EQ(TrimLoneLeadByte("ab" + kSo), "ab" + kSo);
    EXPECT_EQ(TrimLoneLeadByte(kSo + "\x83"), kSo);
    EXPECT_EQ(TrimLoneLeadByte(""), "");
}

}  // namespace
