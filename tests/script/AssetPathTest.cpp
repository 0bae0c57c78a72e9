// Picture, voice and script paths from numbers, the id list files and the
// preload texture lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QelTestSupport.h"
#include "ScriptFixture.h"
#include "scene/adv/AdvAssetPaths.h"

namespace {

using scripttest::ScriptTest;

// Each row pairs a number with the full expected path. An empty path stands for a number whose
// range has no folder to build from.
struct PathCase {
    int number;
    std::string path;
};

// Parameterized fixture with no state of its own; each number runs as a separate test, so one
// wrong range does not hide the others.
class ImagePaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(ImagePaths, FollowTheNumberRanges) {
    // With neither a .png nor a .bmp to be found, an event path comes back without an extension,
    // so the expected event paths below end in bare digits.
    qeltest::ScratchDir dir;  // no event pictures exist
    EXPECT_EQ(ImagePathFromNumber(GetParam().number, IdList()), GetParam().path);
}

// From 1000000 up, the millions pick the folder: 2000001 gives folder 02, and 64 is the last that
// has one. Event numbers use the remainder by 90000000, whose last two digits, the three before
// them and the rest form the name: 90100101 leaves 100101, hence 01_001_01. As unsigned, -1 is
// 4294967295 and leaves 64967295, hence 649_672_95.
INSTANTIATE_TEST_SUITE_P(Numbers, ImagePaths,
                         ::testing::Values(PathCase{300500, "adv\\bg\\bg0300500.png"},
                                           PathCase{300600, "adv\\bg\\bg0300600.bmp"},
                                           PathCase{0, "adv\\bg\\bg0000000.bmp"},
                                           PathCase{999999, "adv\\bg\\bg0999999.bmp"},
                                           PathCase{1000000, "std\\01haru\\s01000000.txt"},
                                           PathCase{2000001, "std\\02sora\\s02000001.txt"},
                                           PathCase{64999999, "std\\64\\s64999999.txt"},
                                           // No folder row: the load reports the empty path.
                                           PathCase{65000000, ""}, PathCase{89999999, ""},
                                           PathCase{90100101, "adv\\event\\01\\01_001_01"},
                                           PathCase{99999999, "adv\\event\\99\\99_999_99"},
                                           // Taken unsigned: far above 90000000.
                                           PathCase{-1, "adv\\event\\649\\649_672_95"}));

// The count over the whole background range and the check of each listed number work together: 50
// hits in total, all 50 in the list, means that no other number is a PNG.
TEST(ImagePath, FiftyBackgroundsArePng) {
    const int png[] = {300000, 300500, 301000, 301500, 302000, 302500, 303000, 303500, 490000,
                       490010, 490500, 490510, 492000, 492500, 500000, 500500, 650000, 650500,
                       651000, 651500, 652000, 652010, 652500, 652510, 653000, 653500, 654000,
                       654500, 655000, 655500, 660000, 660500, 661000, 661500, 662000, 662010,
                       662500, 662510, 663000, 663500, 664000, 664500, 665000, 665500, 710000,
                       710500, 712000, 712010, 712500, 712510};
    int count = 0;
    // The bool result adds 1 for each hit. The bounds are those of the background range, 0 to
    // 999999.
    for (int n = 0; n <= 999999; ++n) count += IsPngBackground(n);
    EXPECT_EQ(count, 50);
    for (int n : png) EXPECT_TRUE(IsPngBackground(n)) << n;
}

// The order of the writes matters: the same number is asked for with no file, with a .png alone,
// and then with both.
TEST(ImagePath, EventPicturesTakeTheExtensionThatExists) {
    qeltest::ScratchDir dir;
    const std::string base = "adv\\event\\01\\01_001_01";
    EXPECT_EQ(ImagePathFromNumber(90100101, IdList()), base);
    dir.WriteFile("adv/event/01/01_001_01.png", "x");
    EXPECT_EQ(ImagePathFromNumber(90100101, IdList()), base + ".png");
    // The .png is still there, so the next check shows that .bmp wins when both files exist.
    dir.WriteFile("adv/event/01/01_001_01.bmp", "x");
    EXPECT_EQ(ImagePathFromNumber(90100101, IdList()), base + ".bmp");
    // A listed number takes its list name, whatever exists.
    EXPECT_EQ(ImagePathFromNumber(90100101, IdList{{90100101, "adv\\x.png"}}), "adv\\x.png");
}

// Voice folders come from the millions of the number, as for scripts, but a number without a
// folder row falls back to etc instead of giving an empty path.
TEST(VoicePath, UsesTheFolderTableOrEtc) {
    EXPECT_EQ(VoicePathFromNumber(65000001), "voice\\etc\\v65000001.ogg");
    EXPECT_EQ(VoicePathFromNumber(64000001), "voice\\64\\v64000001.ogg");
    EXPECT_EQ(VoicePathFromNumber(3000002), "voice\\03ren\\v03000002.ogg");
    // The sign takes one of the eight places, so only seven digits follow it.
    EXPECT_EQ(VoicePathFromNumber(-1), "voice\\etc\\v-0000001.ogg");
    // Only the start of the path is compared here: rfind with position 0 matches at the front or
    // not at all. INT_MIN has no positive counterpart in an int, so it is the edge case for sign
    // handling.
    EXPECT_EQ(VoicePathFromNumber(INT_MIN).rfind("voice\\etc\\", 0), 0u);
    // Every folder name has to begin with its own row number in two digits, so a row added,
    // dropped or swapped in the table shows up here.
    for (int row = 0; row < kCharacterFolderCount; ++row) {
        // Room for two digits and the terminating zero, enough for the last row, 64.
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02d", row);
        EXPECT_EQ(CharacterFolder(row).substr(0, 2), digits);
    }
    // One below the first row and one past the last: both give an empty name rather than reading
    // outside the table.
    EXPECT_EQ(CharacterFolder(-1), "");
    EXPECT_EQ(CharacterFolder(65), "");
    EXPECT_EQ(ScriptPathFromNumber(16), "script/script016.txt");
}

// The name becomes the suffix of the test name, so it must be unique and made of letters and
// digits. The list is the whole map expected after reading the text.
struct ListCase {
    const char* name;
    std::string text;
    IdList list;
};

// Taking the parameter interface instead of TestWithParam lets the cases keep the script fixture,
// whose message log the test reads.
class IdLists : public ScriptTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(IdLists, ReadIdAndNamePerLine) {
    IdList list;
    LoadIdListFromMemory(GetParam().text, list);
    EXPECT_EQ(list, GetParam().list);
    // Odd lines are accepted or dropped without a report.
    EXPECT_TRUE(Messages().empty());
}

// In the tab case the id field is "12\tfoo.png", which still reads as 12, so the name is bar.png.
// An id too large for an int stops at 2147483647, and an id with no name adds no entry.
INSTANTIATE_TEST_SUITE_P(
    Lines, IdLists,
    ::testing::Values(ListCase{"Comment", "12 foo.png ; comment", {{12, "foo.png"}}},
                      ListCase{"CommentRightAfterName",
                               "12 foo.png;c\n13 bar.png",
                               {{12, "foo.png"}, {13, "bar.png"}}},
                      ListCase{"CrLf", "1 a.png\r\n2 b.ogg\r\n", {{1, "a.png"}, {2, "b.ogg"}}},
                      // A tab does not end the id: it runs on to the next space.
                      ListCase{"TabInId", "12\tfoo.png bar.png", {{12, "bar.png"}}},
                      ListCase{"Signs", "  +7 x.png\n-3 y.png", {{7, "x.png"}, {-3, "y.png"}}},
                      ListCase{
                          "TwoByteName", "20 \x89\xe6\x91\x9c.png", {{20, "\x89\xe6\x91\x9c.png"}}},
                      ListCase{"HugeId", "99999999999 z.png", {{2147483647, "z.png"}}},
                      ListCase{"IdWithoutName", "5", {}}, ListCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first line is stored silently. Each later line with the same id is reported with the new
// name and then replaces the old one, so three lines give two reports.
TEST_F(ScriptTest, ADuplicateIdIsReportedAndTheLaterNameWins) {
    IdList list;
    LoadIdListFromMemory("5 a.png\n5 b.png\n5 c.png\n", list);
    EXPECT_EQ(list, (IdList{{5, "c.png"}}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"IDが重複しています 5\nb.png",
                                                    "IDが重複しています 5\nc.png"}));
}

TEST_F(ScriptTest, AMissingListLeavesItsMapAsItWas) {
    qeltest::ScratchDir dir;
    IdList list{{1, "kept.png"}};
    // This call has to come before the files are written, since it tests the missing file.
    LoadIdList("system\\imagelist.txt", list);
    EXPECT_EQ(list, (IdList{{1, "kept.png"}}));
    dir.WriteFile("system/imagelist.txt", "90000001 adv\\event\\x.png\n");
    dir.WriteFile("system/soundlist.txt", "7 se\\a.ogg\n");
    adv.LoadIdLists();
    // The listed name is used although the number lies in the event range and could be turned into
    // a path from its digits.
    EXPECT_EQ(adv.ImagePath(90000001), "adv\\event\\x.png");
    EXPECT_EQ(adv.GetSoundList(), (IdList{{7, "se\\a.ogg"}}));
}

TEST_F(ScriptTest, PreloadListsByNumber) {
    EXPECT_EQ(GetLoadCacheList(0).size(), 8u);
    EXPECT_EQ(GetLoadCacheList(1).size(), 16u);
    EXPECT_EQ(GetLoadCacheList(2), (std::vector<std::string>{"adv\\sprite\\particle_hosoi.png",
                                                             "adv\\sprite\\sprite002.png"}));
    EXPECT_TRUE(GetLoadCacheList(3).empty());
    // The stored names are Shift-JIS, so the entry is converted to UTF-8 before it is compared
    // with the literal.
    EXPECT_EQ(QelSDK::FromSjis(GetLoadCacheList(0)[1]), "adv\\effect\\汎用青Oグラデ.png");

    // The two arguments after the effect number supply the digits of the file name: 1 and 2 give
    // parts12.
    EXPECT_EQ(GetEffectTextureList(26, 1, 2),
              std::vector<std::string>{"adv\\effect\\026\\parts12.png"});
    // An effect's list may name pictures outside the effect folder, here an event picture.
    EXPECT_EQ(GetEffectTextureList(17, 0, 0)[0], "adv\\event\\01\\01_012_02.bmp");
    EXPECT_EQ(GetEffectTextureList(4, 0, 0)[1], "adv\\effect\\004\\parts02.png");
    EXPECT_EQ(GetEffectTextureList(38, 1, 0).size(), 2u);
    EXPECT_TRUE(GetEffectTextureList(38, 2, 0).empty());
    // Checked before effect 6 is asked for: an unlisted variant such as 38, 2 gives an empty list
    // silently, while an unlisted effect number is also reported.
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(GetEffectTextureList(6, 0, 0).empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{"指定した番号は読み込まれません 6"});
}

}  // namespace
