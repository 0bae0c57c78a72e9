// Keywords, argument splitting, the statement table and the dispatcher's
// argument checks and messages.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "ScriptFixture.h"
#include "scene/adv/AdvStatements.h"

namespace {

using scripttest::ScriptTest;
using Tokens = std::vector<std::string>;

// Returns the tokens by value, starting from an empty list, so each case can be compared in one
// expression.
Tokens Tokenize(const std::string& item) {
    Tokens tokens;
    TokenizeStatement(item, tokens);
    return tokens;
}

// The first expected token is the keyword with its angle brackets, the rest are the arguments.
// Quotes around an argument stay part of it.
struct TokenCase {
    const char* name;
    std::string item;
    Tokens tokens;
};

// Needs no script fixture, because splitting an item uses no scene state.
class Tokenizer : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokenizer, SplitsKeywordAndArguments) {
    EXPECT_EQ(Tokenize(GetParam().item), GetParam().tokens);
}

// Keyword and arguments are cut by different rules. The keyword ends only at a space or tab, so
// "<LoadBG,1,100>" is one keyword with no arguments. A line feed does not cut the keyword, yet the
// arguments after it are still split off. Between arguments, runs of commas and blanks count as
// one separator, so "1,, x" gives two. An open quote runs to the end of the item and takes the
// closing bracket with it.
INSTANTIATE_TEST_SUITE_P(
    Items, Tokenizer,
    ::testing::Values(TokenCase{"CommaSpace", "<loadbg 1, 100>", {"<loadbg>", "1", "100"}},
                      TokenCase{"SpaceOnly", "<LOADBG 1 100>", {"<LOADBG>", "1", "100"}},
                      TokenCase{"Tab", "<LoadBG\t1,100>", {"<LoadBG>", "1", "100"}},
                      TokenCase{"NoBlankAfterKeyword", "<LoadBG,1,100>", {"<LoadBG,1,100>"}},
                      TokenCase{"NoArguments", "<LW>", {"<LW>"}},
                      TokenCase{"Quoted", "<Name \"A B\">", {"<Name>", "\"A B\""}},
                      TokenCase{"Unquoted", "<Name A B>", {"<Name>", "A", "B"}},
                      TokenCase{"QuotedComma", "<Calc 1, \"1,2\">", {"<Calc>", "1", "\"1,2\""}},
                      TokenCase{"UnclosedQuote", "<Name \"A B>", {"<Name>", "\"A B>"}},
                      TokenCase{"NoEmptyArguments", "<MenuAdd 1,, x>", {"<MenuAdd>", "1", "x"}},
                      TokenCase{"TextAfterCloseIgnored", "<Calc 1 2>3", {"<Calc>", "1", "2"}},
                      TokenCase{"UnterminatedKeepsLast", "<Jump x", {"<Jump>", "x"}},
                      TokenCase{"LineFeedEndsKeyword", "<Calc\n1,2>", {"<Calc\n1,2>", "1", "2"}},
                      // 0x81 0x2C would be split by a byte-wise reader; 表 ends in '\'.
                      TokenCase{"TwoByteArguments",
                                "<Name \x95\x5c,\x81\x2c>",
                                {"<Name>", "\x95\x5c", "\x81\x2c"}},
                      TokenCase{"TwoByteKeyword", "<\x81\x20x 1>", {"<\x81\x20x>", "1"}},
                      TokenCase{"LoneLeadAtEnd", "<Name a\x81", {"<Name>", "a\x81"}},
                      TokenCase{"LoneLeadInQuote", "<Name \"\x81", {"<Name>", "\"\x81"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The dispatcher looks statements up by this keyword, so a cut one gets its closing bracket back
// to match the spelling in the table.
TEST(Keyword, IsCutAtTheFirstBlankAndClosed) {
    EXPECT_EQ(ExtractKeyword("<LoadBG 1, 100>"), "<LoadBG>");
    EXPECT_EQ(ExtractKeyword("<LoadBG\t1>"), "<LoadBG>");
    EXPECT_EQ(ExtractKeyword("<Exit>"), "<Exit>");
    // With no blank nothing is cut and no bracket is added, unlike "<Jump x", whose keyword comes
    // out as "<Jump>".
    EXPECT_EQ(ExtractKeyword("<Exit"), "<Exit");
    // A lead byte at the very end has no second byte to skip to; it is kept and reading stops
    // there.
    EXPECT_EQ(ExtractKeyword("<\x81"), "<\x81");
}

// Every row: its number, its keyword in any case, and what a statement with
// too few arguments raises (as the scripts write the keyword).
struct RowCase {
    // Spelled exactly as in the table; the comparison of this field is case-sensitive although
    // lookup is not.
    const char* keyword;
    // The number the lookup returns. It is not the position in the table.
    int number;
    const char* shortItem;  // too few arguments (or none needed)
    const char* message;    // UTF-8; empty: none
};

// Rows follow the order of the table, not of the numbers: Font (74) stands before Wait (73). Most
// messages name the arguments needed, without the keyword, but Wait names the tokens found, so a
// bare "<Wait>" counts 1. VoiceLoad and VoicePlay have rows and numbers, yet running them reports
// an undefined statement. A new statement needs a row here at the same position as in the table.
const RowCase kRows[] = {
    {"<TEXTWINDOW>", 1, "<textwindow>", ""},
    {"<TEXTSPEED>", 2, "<TextSpeed>", ""},
    {"<LW>", 3, "<lw>", ""},
    {"<PW>", 4, "<PW>", ""},
    {"<NW>", 5, "<NW>", ""},
    {"<Text>", 6, "<Text a b>", ""},
    {"<Name>", 7, "<Name>", ""},
    {"<LoadBG>", 8, "<loadbg 2>", "引数が足りません 2個必要です <loadbg>"},
    {"<LoadBG2>", 9, "<LoadBG2 1>", "引数が足りません 2個必要です <LoadBG2>"},
    {"<Load>", 10, "<Load>", "引数が足りません 2個必要です <Load>"},
    {"<LoadAnimation>", 11, "<LoadAnimation 1 2>", "引数が足りません 3個必要です <LoadAnimation>"},
    {"<Create>", 12, "<Create 1 2 3 4 5>", "引数が足りません 6個必要です <Create>"},
    {"<SnapShot>", 13, "<SnapShot>", "引数が足りません 1個必要です <SnapShot>"},
    {"<SpriteLoad>", 14, "<SpriteLoad 1>", "引数が足りません 2個必要です <SpriteLoad>"},
    {"<SpriteChange>", 15, "<SpriteChange 1>", "引数が足りません 2個必要です <SpriteChange>"},
    {"<SetBGMask>", 16, "<SetBGMask 1>", "引数が足りません 2個必要です <SetBGMask>"},
    {"<ZanzoBegin>", 17, "<ZanzoBegin 1 2>", ""},
    {"<ZanzoEnd>", 18, "<ZanzoEnd>", ""},
    {"<Effect>", 19, "<Effect 1>", "引数が足りません 2個以上必要です <Effect>"},
    {"<Blur>", 20, "<Blur>", "引数が足りません 1個必要です <Blur>"},
    {"<BlurAlpha>", 21, "<BlurAlpha 1>", "引数が足りません 2個必要です <BlurAlpha>"},
    {"<Yugami>", 22, "<Yugami 1 2 3>", "引数が足りません 4個必要です <Yugami>"},
    {"<YugamiEnd>", 23, "<YugamiEnd>", "引数が足りません 1個必要です <YugamiEnd>"},
    {"<YugamiSpeed>", 24, "<YugamiSpeed 1>", "引数が足りません 2個必要です <YugamiSpeed>"},
    {"<WaveBegin>", 25, "<WaveBegin>", "引数が足りません 1個必要です <WaveBegin>"},
    {"<WavePos>", 26, "<WavePos 1 2>", "引数が足りません 3個必要です <WavePos>"},
    {"<WaveAlpha>", 27, "<WaveAlpha 1>", "引数が足りません 2個必要です <WaveAlpha>"},
    {"<WaveEnd>", 28, "<WaveEnd>", ""},
    {"<TVNoiseBegin>", 29, "<TVNoiseBegin>", ""},
    {"<TVNoiseBure>", 30, "<TVNoiseBure 1>", "引数が足りません 2個必要です <TVNoiseBure>"},
    {"<TVNoiseEnd>", 31, "<TVNoiseEnd>", ""},
    {"<Erase>", 32, "<Erase 1 2>", "引数が足りません 3個必要です <Erase>"},
    {"<Offset>", 33, "<Offset 1 2>", "引数が足りません 3個必要です <Offset>"},
    {"<Scroll>", 34, "<Scroll 1 2>", "引数が足りません 3個以上必要です <Scroll>"},
    {"<ScrollEx>", 35, "<ScrollEx 1, 2>", "引数が足りません 4個必要です <ScrollEx>"},
    {"<Scale>", 36, "<Scale 1 2>", "引数が足りません 3個以上必要です <Scale>"},
    {"<ColorR>", 37, "<ColorR 1 2>", "引数が足りません 3個必要です <ColorR>"},
    {"<ColorG>", 38, "<ColorG 1 2>", "引数が足りません 3個必要です <ColorG>"},
    {"<ColorB>", 39, "<ColorB 1 2>", "引数が足りません 3個必要です <ColorB>"},
    {"<Alpha>", 40, "<Alpha 1 2>", "引数が足りません 3個必要です <Alpha>"},
    {"<Rotate>", 41, "<Rotate 1 2 3 4>", "引数が足りません 5個以上個必要です <Rotate>"},
    {"<DefaultRotate>", 42, "<DefaultRotate 1 2 3 4>",
     "引数が足りません 5個必要です <DefaultRotate>"},
    {"<BltMode>", 43, "<BltMode 1>", "引数が足りません 2個必要です <BltMode>"},
    {"<LayerReset>", 44, "<LayerReset>", "引数が足りません 1個必要です <LayerReset>"},
    {"<LayerSkip>", 45, "<LayerSkip 1>", "引数が足りません 2個必要です <LayerSkip>"},
    {"<LayerState>", 46, "<LayerState 1 2>", "引数が足りません 3個必要です <LayerState>"},
    {"<EyeAnim>", 47, "<EyeAnim 1>", "引数が足りません 2個必要です <EyeAnim>"},
    {"<EyeBlink>", 48, "<EyeBlink>", "引数が足りません 1個必要です <EyeBlink>"},
    {"<Camera>", 49, "<Camera>", ""},
    {"<Voice>", 50, "<Voice 1>", "引数が足りません 2個必要です <Voice>"},
    {"<VoiceLoad>", 51, "<VoiceLoad 1>", "定義されていない命令文です <VoiceLoad>"},
    {"<VoicePlay>", 52, "<VOICEPLAY>", "定義されていない命令文です <VOICEPLAY>"},
    {"<BgmPlay>", 53, "<BgmPlay>", "引数が足りません 1個必要です <BgmPlay>"},
    {"<BgmStop>", 54, "<BgmStop>", ""},
    {"<BgmFade>", 55, "<BgmFade>", "引数が足りません 2個以上必要です <BgmFade>"},
    {"<BgmVolume>", 56, "<BgmVolume 1>", "引数が足りません 2個必要です <BgmVolume>"},
    {"<SELoad>", 57, "<SELoad 1>", "引数が足りません 2個必要です <SELoad>"},
    {"<SEStream>", 58, "<SEStream 1>", "引数が足りません 2個必要です <SEStream>"},
    {"<SEPlay>", 59, "<SEPlay 1>", "引数が足りません 2個必要です <SEPlay>"},
    {"<SEStop>", 60, "<SEStop>", ""},
    {"<SEFadeIn>", 61, "<SEFadeIn 1>", ""},
    {"<SEFadeOut>", 62, "<SEFadeOut 1>", ""},
    {"<SEVolume>", 63, "<SEVolume 1, 50>", ""},
    {"<Calc>", 64, "<Calc 1>", "引数が足りません 2個必要です <Calc>"},
    {"<If>", 65, "<If>", ""},
    {"<EndIf>", 66, "<EndIf>", ""},
    {"<MenuStart>", 67, "<MenuStart>", ""},
    {"<MenuAdd>", 68, "<MenuAdd 1>", ""},
    {"<MenuEnd>", 69, "<MenuEnd>", ""},
    {"<Jump>", 70, "<Jump>", ""},
    {"<Label>", 71, "<Label>", ""},
    {"<Exit>", 72, "<Exit>", ""},
    {"<Font>", 74, "<Font 12>", "引数が足りません 2個必要です <Font>"},
    {"<Wait>", 73, "<Wait>", "引数の数があいません 1 個あります <Wait>"},
    {"<LoadCache>", 75, "<LoadCache>", ""},
    {"<MemoryFlag>", 76, "<MemoryFlag>", ""},
    {"<EndingMode>", 77, "<EndingMode>", ""},
    {"<Hanko>", 78, "<Hanko>", ""},
    {"<ThreadEffect>", 79, "<ThreadEffect>", "引数が足りません 1個必要です <ThreadEffect>"},
    {"<ThreadLoad>", 80, "<ThreadLoad>", "引数が足りません 1個必要です <ThreadLoad>"},
    {"<ThreadClear>", 81, "<ThreadClear>", ""},
    {"<ThreadWait>", 82, "<ThreadWait>", ""},
};

// Goes through both tables in step. All rows run on the same scene object, so state set by one
// statement is still there for the next.
TEST_F(ScriptTest, EveryRowIsNumberedLookedUpAndCountChecked) {
    const auto& table = StatementTable();
    // An assertion that ends the test, because the loop indexes kRows by the size of the table and
    // would read past its end if the table were longer.
    ASSERT_EQ(std::size(kRows), table.size());
    std::set<int> numbers;
    for (size_t i = 0; i < table.size(); ++i) {
        const RowCase& row = kRows[i];
        // Adds the keyword to any failure below, which would otherwise show only the values.
        SCOPED_TRACE(row.keyword);
        EXPECT_STREQ(table[i].keyword, row.keyword);  // table order
        EXPECT_EQ(table[i].number, row.number);
        numbers.insert(table[i].number);
        EXPECT_EQ(adv.LookupStatement(row.keyword), row.number);
        // Lookup ignores case, so the lower-case spelling has to give the same number.
        EXPECT_EQ(adv.LookupStatement(QelSDK::ToLower(row.keyword)), row.number);

        // Drops the messages of the row before, so that the comparison below sees this row's
        // alone.
        asserts.Clear();
        // Exit and the waits stop: line, page, text, the choice and the
        // preloader's wait.
        const bool stops = row.number == 72 || row.number == 3 || row.number == 4 ||
                           row.number == 6 || row.number == 69 || row.number == 82;
        // True means that the runner has to stop after this statement, false that it goes on with
        // the next item. A statement with too few arguments returns false, so a faulty line does
        // not hold the script.
        EXPECT_EQ(adv.ExecuteStatement(row.shortItem), stops);
        std::vector<std::string> expected;
        // An empty message leaves the expected list empty, so an unwanted report fails the row
        // too.
        if (*row.message) expected.push_back(row.message);
        EXPECT_EQ(Messages(), expected);
    }
    // 82 different numbers with 1 as the lowest and 82 as the highest leave no gap and no
    // duplicate.
    EXPECT_EQ(numbers.size(), 82u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 82);
}

// An unknown statement returns 0 from the lookup, which no row uses because numbers start at 1.
// Running it gives a report and false, so the script continues.
TEST_F(ScriptTest, UnknownKeywordsAreReportedAndPassedOver) {
    EXPECT_EQ(adv.LookupStatement("<Nothing>"), 0);
    // The angle brackets are part of the keyword; the bare name does not match.
    EXPECT_EQ(adv.LookupStatement("LW"), 0);
    EXPECT_FALSE(adv.ExecuteStatement("<Nothing 1>"));
    EXPECT_FALSE(adv.ExecuteStatement("<LoadBG,1,100>"));
    // The report names the extracted keyword. The argument 1 is cut from the first item, while the
    // second has no blank and appears whole.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"定義されていない命令文です <Nothing>",
                                                    "定義されていない命令文です <LoadBG,1,100>"}));
}

// The count includes the keyword: "<Wait 10 20>" has 3 tokens. The correct "<Wait 10>" adds no
// message, so one report is expected from two calls.
TEST_F(ScriptTest, WaitNamesTheTokenCountAndTheWholeItem) {
    adv.ExecuteStatement("<Wait 10 20>");
    adv.ExecuteStatement("<Wait 10>");
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"引数の数があいません 3 個あります <Wait 10 20>"});
}

TEST_F(ScriptTest, AMissingArgumentPassesTheStatementOver) {
    // The flow handlers are wired: a short Calc assigns nothing.
    EXPECT_FALSE(adv.ExecuteStatement("<Calc 1>"));
    // The variable was never assigned, so it holds no number; a handler that had run in spite of
    // the missing argument would have made it one.
    EXPECT_FALSE(adv.GetVariable(1).IsNumber());
    // Choices of one argument are passed over silently.
    EXPECT_FALSE(adv.ExecuteStatement("<MenuAdd 1>"));
    // The single message is the one from Calc; MenuAdd adds none.
    EXPECT_TRUE(Messages().size() == 1);
}

}  // namespace
