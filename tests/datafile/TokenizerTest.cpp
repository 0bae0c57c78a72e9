/*
 * Pins down the text format from the outside in: first how CDataFileParser cuts text into tags and
 * values, then how a single CDataValue converts, then how CDataTag falls back to defaults. Most
 * tests run a table of cases, each with the input and the expected outcome. A number keeps its
 * original token and is converted only by GetInt, so Describe prints both. Misuse shows up as a
 * return code, a log line or a message box, and the tests check which.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "QelSDK/Auxiliary/QelDataFileParser.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelTestSupport.h"

using namespace QelSDK;

namespace {

// A parsed text written back compactly: one line per tag, "name:" then the
// values, each as n(text) for a number or s(text) for a string.
std::string Describe(CDataFileParser& parser) {
    std::string out;
    while (auto tag = parser.GetNextTag()) {
        out += tag->GetName() + ":";
        for (unsigned i = 0; i < tag->GetValueCount(); ++i) {
            const CDataValue& v = tag->GetValue(i);
            std::string text;
            int n = 0;
            // Prints the raw token beside its value: "12;" becomes n(12;=12), which shows both
            // what the tokenizer kept and what GetInt made of it.
            if (v.IsNumber()) {
                v.GetInt(n);
                out += " n(" + v.ToText() + "=" + std::to_string(n) + ")";
            } else {
                v.GetString(text);
                out += " s(" + text + ")";
            }
        }
        out += "\n";
    }
    return out;
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Tokenizer, SplitsTheTextFormIntoItsTokens) {
    // 0x5C is a backslash in ASCII, so a tokenizer going byte by byte could mistake half of this
    // character for a symbol.
    const std::string so = SJIS("ソ");  // trail byte 0x5C
    struct Case {
        const char* what;
        std::string text;
        std::string tags;
    };
    // The first character decides the kind: a digit or a minus makes a number, anything else a
    // string, so "+5" is a string and a lone "-" is a number worth 0. A semicolon opens a comment
    // only where a token would start. Inside a bare token it ends the token and stays part of it,
    // so "12;x" gives "12;" and then "x". A comment runs to the line end, and values after it
    // still belong to the same tag.
    const Case cases[] = {
        {"comment line, CR LF, empty tag", "; a comment\r\n#Sprite 0,0 , 64,64\r\n#empty",
         "sprite: n(0=0) n(0=0) n(64=64) n(64=64)\nempty:\n"},
        {"quoted separators and ';' are kept", "#t \"a b,c;d\te\"", "t: s(a b,c;d\te)\n"},
        {"lone minus and plus", "#t - +5 -12", "t: n(-=0) s(+5) n(-12=-12)\n"},
        {"';' inside a token ends it", "#tag 12;x", "tag: n(12;=12) s(x)\n"},
        {"';' at a token's start comments", "#tag 12 ;x 13\n14", "tag: n(12=12) n(14=14)\n"},
        {"a quoted token ends at its quote", "#t \"ab\"cd", "t: s(ab) s(cd)\n"},
        {"two quotes are the empty string", "#t \"\",\"\"", "t: s() s()\n"},
        {"a quote inside a bare token", "#t ab\"c", "t: s(ab\"c)\n"},
        {"trail bytes are not separators", "#t " + so + "a," + so,
         "t: s(" + so + "a) s(" + so + ")\n"},
        {"a trail byte is not a closing quote", "#t \"a\x81\"b\" c", "t: s(a\x81\"b) s(c)\n"},
        {"tag names are lower-cased", "#MiXeD 1 #Next", "mixed: n(1=1)\nnext:\n"},
        {"an empty tag name", "# 1", ": n(1=1)\n"},
        {"a lone lead byte ends the text", "#t ab\x81", "t: s(ab\x81)\n"},
        {"an unterminated quote keeps its bytes", "#t \"abc", "t: s(abc)\n"},
        {"a lone quote at the end", "#t \"", "t: s()\n"},
        {"a comment to the end of the text", "#t 1 ; no line end", "t: n(1=1)\n"},
        {"a comment skips over double-byte characters", "#t ;" + so + "\n2", "t: n(2=2)\n"},
        {"only separators", " \t,\r\n", ""},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        CDataFileParser parser;
        EXPECT_EQ(parser.Parse(Bytes(c.text)), 0) << c.what;
        // For texts without tags the result code is all that is checked; the cursor is not
        // touched.
        if (!c.tags.empty()) {
            EXPECT_EQ(Describe(parser), c.tags) << c.what;
        }
    }
}

TEST(Tokenizer, AValueBeforeTheFirstTagFails) {
    struct Case {
        std::string text;
        int result;
        int tagsKept;
    };
    // A value needs a tag to belong to. Result 3 covers values that start with a single-byte
    // character or a quote, and 2 the one that starts with a double-byte character. Comments may
    // come first.
    const Case cases[] = {
        {"1 #a", 3, 0},
        {"x", 3, 0},
        {"\"q\"", 3, 0},
        {std::string(SJIS("値")) + " #a", 2, 0},
        {"; comments are fine\n#a 1", 0, 1},
    };
    for (const Case& c : cases) {
        CDataFileParser parser;
        EXPECT_EQ(parser.Parse(Bytes(c.text)), c.result) << c.text;
    }
}

TEST(DataValue, GetIntSaturatesAndStopsAtTheFirstNonDigit) {
    struct Case {
        const char* token;
        int value;
    };
    // Values past either end of int stick at that end instead of wrapping. The smallest int is
    // written as -2147483647 - 1 because 2147483648 does not fit an int before the minus is
    // applied.
    const Case cases[] = {
        {"0", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", -2147483647 - 1},
        {"-99999999999999999999999", -2147483647 - 1},
        {"12;", 12},
        {"12abc", 12},
        {"-", 0},
        {"007", 7},
    };
    for (const Case& c : cases) {
        CDataValue v;
        v.SetText(c.token);
        ASSERT_TRUE(v.IsNumber()) << c.token;
        // Starts at -1, which no case expects, so a GetInt that wrote nothing would be caught.
        int out = -1;
        EXPECT_EQ(v.GetInt(out), 0) << c.token;
        EXPECT_EQ(out, c.value) << c.token;
    }
}

TEST(DataValue, TheWrongKindIsLoggedAndAnswersOne) {
    qeltest::LogCapture log;
    CDataValue text("abc");
    int n = 5;
    EXPECT_EQ(text.GetInt(n), 1);
    // A refused read must leave the caller's variable as it was; the accessors of CDataTag supply
    // a default instead.
    EXPECT_EQ(n, 5);
    CDataValue number(42);
    std::string s = "keep";
    EXPECT_EQ(number.GetString(s), 1);
    EXPECT_EQ(s, "keep");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], SJIS("文字列を数値で取り出そうとしています abc"));
    EXPECT_EQ(log.Lines()[1], SJIS("数値を文字列で取り出そうとしています 42"));
}

TEST(DataTag, AccessorsFallBackToTheirDefaults) {
    qeltest::MessageBoxAnswer no(7);
    qeltest::LogCapture log;
    CDataTag tag;
    tag.SetName("Layer");
    tag.AddInt(-3);
    // Quotes are stripped only when text is parsed, so a string added directly keeps its own.
    tag.AddString("\"kept as is\"");
    CDataValue v;
    // SetText decides the kind as the tokenizer does, so "9" is a number and GetInt reads it
    // below.
    v.SetText("9");
    tag.AddValue(v);
    EXPECT_EQ(tag.GetName(), "layer");
    EXPECT_EQ(tag.GetValueCount(), 3u);
    EXPECT_EQ(tag.GetInt(0, 7), -3);
    EXPECT_EQ(tag.GetInt(1, 7), 7);  // a string
    EXPECT_EQ(tag.GetInt(3, 7), 7);  // out of range
    EXPECT_EQ(tag.GetInt(2, 7), 9);
    std::string out;
    EXPECT_EQ(tag.GetString(out, 1, "d"), "\"kept as is\"");
    EXPECT_EQ(tag.GetString(out, 0, "d"), "d");
    EXPECT_EQ(tag.GetString(out, 9, "d"), "d");
    // GetInt and GetString check the index themselves, so a bad one quietly gives the default and
    // raises no box.
    EXPECT_EQ(no.Count(), 0);
    // An index out of range asserts and gives an empty value.
    const CDataValue& none = tag.GetValue(3);
    EXPECT_EQ(no.Count(), 1);
    EXPECT_NE(no.LastText().find(SJIS("範囲外の指定")), std::string::npos);
    EXPECT_FALSE(none.IsNumber());
    EXPECT_EQ(none.GetString(out), 0);
    EXPECT_EQ(out, "");
    // GetInt on the string and GetString on the number; the reads with a bad index log nothing.
    EXPECT_EQ(log.Lines().size(), 2u);  // the two reads of the wrong kind
}

}  // namespace
