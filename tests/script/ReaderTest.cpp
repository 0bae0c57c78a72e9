// The script reader: items, blanks, comments, two-byte characters and the
// end mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QelTestSupport.h"
#include "scene/adv/CScriptReader.h"

namespace {

// Feeds short byte strings to the script reader and compares the items that come back. Items()
// drains a reader until it gives an empty string, and every parameterised case goes through it.
// The later tests drive a reader by hand to check its line count, its position and its loading
// from a file. An empty item is the end signal, so the reader must not give one earlier.
std::vector<std::string> Items(const std::string& bytes) {
    CScriptReader reader;
    reader.LoadFromMemory(bytes, "t");
    std::vector<std::string> items;
    for (std::string item = reader.ReadNext(); !item.empty(); item = reader.ReadNext()) {
        items.push_back(item);
        // With the break, a stuck reader gives 101 items and a failed comparison instead of a test
        // that hangs.
        if (items.size() > 100) break;  // a reader that stops moving
    }
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.ReadNext(), "");  // and stays there
    return items;
}

struct ReaderCase {
    const char* name;
    // A std::string rather than a char pointer, because some cases hold a zero byte in the middle
    // and give their length explicitly.
    std::string bytes;
    std::vector<std::string> items;
};

class ReaderItems : public ::testing::TestWithParam<ReaderCase> {};

// Many cases turn on byte pairs. In "<A\x81>B>c" the byte 0x81 takes the first > as its second
// half, so the statement runs on to the next > and leaves "c" as text. A lead byte with nothing
// after it stays in its item.
TEST_P(ReaderItems, SplitsTheScriptIntoItems) {
    EXPECT_EQ(Items(GetParam().bytes), GetParam().items);
}

// "\x81\x40" is a full-width space; "\x95\x5c" 表 ends in a backslash byte.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ReaderItems,
    ::testing::Values(
        ReaderCase{"Empty", "", {}}, ReaderCase{"CommentThenStatement", "  ; note\n<LW>", {"<LW>"}},
        ReaderCase{"TextStatementText", "abc<LW>def", {"abc", "<LW>", "def"}},
        ReaderCase{"HalfWidthBlanksDropped", " \t\r\nabc", {"abc"}},
        ReaderCase{"FullWidthSpaceIsText",
                   "\x81\x40"
                   "abc",
                   {"\x81\x40"
                    "abc"}},
        ReaderCase{"LineFeedsKeptInRun", "a\n b\n<LW>", {"a\n b\n", "<LW>"}},
        ReaderCase{"SemicolonInsideRunIsText", "abc\n;def<LW>", {"abc\n;def", "<LW>"}},
        ReaderCase{"SemicolonAfterStatementIsComment", "<LW>;x<PW>\ny", {"<LW>", "y"}},
        ReaderCase{"TrailGreaterDoesNotEnd", "<A\x81>B>c", {"<A\x81>B>", "c"}},
        ReaderCase{"TrailLessDoesNotStart", "x\x81<y<LW>", {"x\x81<y", "<LW>"}},
        ReaderCase{"TrailBackslash", "\x95\x5c<LW>", {"\x95\x5c", "<LW>"}},
        ReaderCase{"StatementOverLines", "<Calc 1,\n2>z", {"<Calc 1,\n2>", "z"}},
        ReaderCase{"NulEndsTheScript", std::string("abc\0<LW>", 8), {"abc"}},
        ReaderCase{"UnterminatedStatement", "a<Calc 1, 2", {"a", "<Calc 1, 2"}},
        ReaderCase{"UnterminatedComment", "; only\x81", {}},
        ReaderCase{"LoneLeadEndsRun", "abc\x81", {"abc\x81"}},
        ReaderCase{"LoneLeadEndsStatement", "<LW\x81", {"<LW\x81"}},
        ReaderCase{"LoneLeadBeforeNul", std::string("ab\x81\0<LW>", 8), {"ab\x81"}},
        ReaderCase{"LoneLeadStartsItem", "\xe0", {"\xe0"}},
        ReaderCase{"LoneLeadInComment", std::string(";\x81\0<LW>", 7), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reader, CountsLineFeedsOfBlanksCommentsAndItems) {
    CScriptReader reader;
    reader.LoadFromMemory("  ; note\n<LW>a\nb<Calc\n1>", "t");
    EXPECT_EQ(reader.ReadNext(), "<LW>");
    // Lines count from zero: the line feed that ends the comment has been passed, and nothing
    // else.
    EXPECT_EQ(reader.GetLine(), 1);
    // These two reads take "a\nb" and "<Calc\n1>", with one line feed each, which brings the count
    // from 1 to 3.
    reader.ReadNext();
    reader.ReadNext();
    EXPECT_EQ(reader.GetLine(), 3);
}

TEST(Reader, AnEmptyReaderIsAtItsEnd) {
    CScriptReader reader;
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.ReadNext(), "");
}

TEST(Reader, PositionsOutsideTheTextAreTheEndMark) {
    CScriptReader reader;
    reader.LoadFromMemory("<LW>abc", "t");
    // The text is 7 bytes long, so 8 is the first position past the end mark at 7. Negative and
    // huge positions land on that mark too.
    for (int bad : {-1, 8, 1 << 30}) {
        reader.SetPosition(bad);
        EXPECT_TRUE(reader.AtEnd()) << bad;
        EXPECT_EQ(reader.GetPosition(), 7);
    }
    // Positions are byte offsets: 4 is just behind "<LW>".
    reader.SetPosition(4);
    EXPECT_EQ(reader.ReadNext(), "abc");
    reader.Rewind();
    EXPECT_EQ(reader.ReadNext(), "<LW>");
}

TEST(Reader, LoadReadsAFileAndKeepsTheOldScriptWhenItCannot) {
    qeltest::ScratchDir dir;
    dir.WriteFile("script/script001.txt", "hello<LW>");
    CScriptReader reader;
    // The file was written in lower case with a forward slash, so loading must match other case
    // and backslashes.
    ASSERT_EQ(reader.Load("script\\SCRIPT001.TXT"), 0);
    EXPECT_EQ(reader.ReadNext(), "hello");
    // A failed load leaves path, text and reading position alone, so the next item is the one
    // after "hello".
    EXPECT_EQ(reader.Load("script/script002.txt"), 1);
    EXPECT_EQ(reader.GetPath(), "script\\SCRIPT001.TXT");
    EXPECT_EQ(reader.ReadNext(), "<LW>");
}

}  // namespace
