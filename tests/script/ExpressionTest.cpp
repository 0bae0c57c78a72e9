// Expressions over the script variables, file-number arguments and the
// expansion of message texts.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "scene/adv/AdvExpression.h"

namespace {

using scripttest::ScriptTest;

// The text is written in UTF-8 and converted before the call. The messages are listed in the order
// in which they are raised.
struct ExpressionCase {
    std::string text;
    int value;
    std::vector<std::string> messages;
};

// Sets up the variables the cases read: 10 holds 5, 3 holds 2, 11 holds the lowest int and 20
// holds a string. Variable 30 is left unset on purpose, to show that it is reported like a string
// and counts as 0.
class Expressions : public ScriptTest, public ::testing::WithParamInterface<ExpressionCase> {
protected:
    Expressions() {
        SetVar(10, 5);
        SetVar(11, INT_MIN);
        SetVar(3, 2);
        adv.SetVariable(20, QelSDK::CDataValue(QelSDK::ToSjis("名前")));
    }
};

// Value and messages are both checked, because a faulty expression still yields a number and the
// report is the only sign of the fault.
TEST_P(Expressions, Evaluate) {
    EXPECT_EQ(adv.EvaluateExpression(QelSDK::ToSjis(GetParam().text)), GetParam().value);
    EXPECT_EQ(Messages(), GetParam().messages);
}

// Common start of the reports for unexpected characters. Each such character gets its own report,
// so "gx1" raises two.
const char* const kUnexpected = "予期していない文字列が渡されました ";

// A comparison takes the single operand on its left but the whole calculation on its right. So
// "1+2==3" is 1+(2==3), which is 1, and "3==1+2" compares 3 with 3. In the same way "-1==-1" is
// -(1==-1), hence 0, and "1<2<3" is 1<(2<3), hence 0. Missing operands count as 0. Dropped
// characters do not split a number: in "1,2" the digits join to 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, Expressions,
    ::testing::Values(
        ExpressionCase{"12 + 3 * 2", 18, {}}, ExpressionCase{"(12 + 3) * 2", 30, {}},
        ExpressionCase{"(1+2)-3", 0, {}}, ExpressionCase{"-5 + 2", -3, {}},
        ExpressionCase{"7 / 2", 3, {}}, ExpressionCase{"-7 / 2", -3, {}},
        ExpressionCase{"[10] ge 3", 1, {}}, ExpressionCase{"[10] lt 3", 0, {}},
        ExpressionCase{"[10]=5", 1, {}}, ExpressionCase{"[10]gt5", 0, {}},
        ExpressionCase{"[10]le5", 1, {}}, ExpressionCase{"[ 10 ]*[3]", 10, {}},
        ExpressionCase{"!0", 1, {}}, ExpressionCase{"!3", 0, {}}, ExpressionCase{"4 != 4", 0, {}},
        ExpressionCase{"4!=5", 1, {}}, ExpressionCase{"2 == 2", 1, {}},
        // Comparisons take only the operand before them.
        ExpressionCase{"1+2==3", 1, {}}, ExpressionCase{"3==1+2", 1, {}},
        ExpressionCase{"-1==-1", 0, {}}, ExpressionCase{"!0==5", 1, {}},
        ExpressionCase{"1<2<3", 0, {}}, ExpressionCase{"3>=3", 1, {}},
        // 32 bits, wrapping; digit runs saturate.
        ExpressionCase{"2147483647+1", INT_MIN, {}}, ExpressionCase{"65536*65536", 0, {}},
        ExpressionCase{"(0-2147483647-1)/-1", INT_MIN, {}},
        ExpressionCase{"99999999999", INT_MAX, {}}, ExpressionCase{"0-99999999999", -INT_MAX, {}},
        ExpressionCase{"[11]", INT_MIN, {}}, ExpressionCase{"-[11]", INT_MIN, {}},
        ExpressionCase{"[11]*2", 0, {}}, ExpressionCase{"[11]-1", INT_MAX, {}},
        // Nothing to evaluate, missing operands, stacked unary operators.
        ExpressionCase{"", 0, {}}, ExpressionCase{"+", 0, {}}, ExpressionCase{"5*", 0, {}},
        ExpressionCase{"*5", 0, {}}, ExpressionCase{"--1", 1, {}}, ExpressionCase{"!!3", 1, {}},
        ExpressionCase{"-!0", -1, {}}, ExpressionCase{"(1+2", 3, {}},
        ExpressionCase{"1+2)*3", 9, {}}, ExpressionCase{"()", 0, {}}, ExpressionCase{"[3", 2, {}},
        // Reports; evaluation goes on with what was produced.
        ExpressionCase{"1/0", 0, {"0 で割ろうとしました"}},
        ExpressionCase{"[500]", 0, {"範囲外の変数が指定されました 500"}},
        ExpressionCase{"[-1]+1", 1, {"範囲外の変数が指定されました -1"}},
        ExpressionCase{"[20]", 0, {"変数は値である必要があります"}},
        ExpressionCase{"[30]+4", 4, {"変数は値である必要があります"}},
        ExpressionCase{"5x", 5, {std::string(kUnexpected) + "x"}},
        ExpressionCase{"gx1", 1, {std::string(kUnexpected) + "g", std::string(kUnexpected) + "x"}},
        ExpressionCase{"\"1,2\"",
                       12,
                       {std::string(kUnexpected) + "\"", std::string(kUnexpected) + ",",
                        std::string(kUnexpected) + "\""}}));

// A parser or evaluator that called itself for each level could exhaust the stack at this depth.
TEST_F(ScriptTest, DeepNestingEvaluatesWithoutRecursion) {
    const int depth = 100000;
    std::string text = std::string(depth, '(') + "1" + std::string(depth, ')') + "+1";
    EXPECT_EQ(adv.EvaluateExpression(text), 2);
    // An even number of minus signs cancels out, so the 7 keeps its sign.
    EXPECT_EQ(adv.EvaluateExpression(std::string(depth, '-') + "7"), 7);
    EXPECT_EQ(adv.EvaluateExpression(std::string(depth, '[')), 0);
    EXPECT_TRUE(Messages().size() == 1);  // the rest after one "[" is its number
}

// Looks at the order of the tokens rather than the result: 1 2 3 == + means that the comparison
// runs first, on 2 and 3, and its result is added to 1.
TEST(Postfix, ComparisonsArePushedWithoutRanking) {
    std::vector<PostfixToken> postfix;
    InfixToPostfix("1+2==3", postfix);
    std::vector<int> codes;
    for (const PostfixToken& t : postfix) codes.push_back(t.code);
    EXPECT_EQ(codes, (std::vector<int>{kPostfixNumber, kPostfixNumber, kPostfixNumber,
                                       kPostfixEqual, kPostfixAdd}));
    // An empty token list evaluates to 0, as an empty text does.
    EXPECT_EQ(EvaluatePostfix({}), 0);
}

// Leading letters are skipped up to the first digit or sign, and the rest is evaluated as an
// expression, so a sum is allowed.
TEST_F(ScriptTest, FileNumberArgumentsSkipTheirPrefix) {
    EXPECT_EQ(adv.FileNumberArgument("bg123"), 123);
    EXPECT_EQ(adv.FileNumberArgument("ev-5"), -5);
    EXPECT_EQ(adv.FileNumberArgument("90000000+100101"), 90100101);
    EXPECT_TRUE(Messages().empty());
    // Without a number the call reports the text and returns the result of the call before it,
    // here 90100101, so the order of these calls matters.
    EXPECT_EQ(adv.FileNumberArgument("abc"), 90100101);
    EXPECT_EQ(Messages(), std::vector<std::string>{"想定外の文字列が検出されました abc"});
}

struct ExpandCase {
    std::string text;  // UTF-8
    std::string expanded;
    std::vector<std::string> messages;
};

// Variable 10 holds a number and 20 a string, since both may appear in a message; 21 stays unset
// and expands to nothing.
class Expand : public ScriptTest, public ::testing::WithParamInterface<ExpandCase> {
protected:
    Expand() {
        SetVar(10, 5);
        adv.SetVariable(20, QelSDK::CDataValue(QelSDK::ToSjis("名前")));
    }
};

TEST_P(Expand, ReplacesVariablesAndLineFeeds) {
    // Expansion works on Shift-JIS bytes, so the text is converted on the way in and back again
    // for comparison.
    EXPECT_EQ(QelSDK::FromSjis(adv.ExpandMessageText(QelSDK::ToSjis(GetParam().text))),
              GetParam().expanded);
    EXPECT_EQ(Messages(), GetParam().messages);
}

// A backslash followed by n becomes a line feed; any other backslash is dropped and the character
// after it kept. A bracket that is never closed stays as text, while a variable out of range
// disappears and is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, Expand,
    ::testing::Values(ExpandCase{"a[10]b", "a5b", {}}, ExpandCase{"[20]さん", "名前さん", {}},
                      ExpandCase{"[21]", "", {}}, ExpandCase{"x\\ny", "x\ny", {}},
                      ExpandCase{"x\\yz\\", "xyz", {}},
                      // 表 and ー end in the bytes of '\' and '['.
                      ExpandCase{"表示[10]", "表示5", {}}, ExpandCase{"ー10]", "ー10]", {}},
                      ExpandCase{"[10", "[10", {}}, ExpandCase{"[[10]", "", {}},
                      ExpandCase{"[500]", "", {"範囲外の変数が参照されています 500"}},
                      ExpandCase{"a[-1]b", "ab", {"範囲外の変数が参照されています -1"}}));

TEST_F(ScriptTest, ExpansionKeepsALoneLeadByte) {
    EXPECT_EQ(adv.ExpandMessageText("ab\x81"), "ab\x81");
    // None of these brackets is closed, so all 50000 are copied unchanged.
    EXPECT_EQ(adv.ExpandMessageText(std::string(50000, '[')), std::string(50000, '['));
}

}  // namespace
