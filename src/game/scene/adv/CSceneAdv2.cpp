// Script expressions, variable reads and message-text expansion of the
// story scene.
#include <climits>
#include <cstdint>
#include <cstdio>

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "scene/adv/AdvDecimal.h"
#include "scene/adv/AdvExpression.h"
#include "scene/adv/CSceneAdvImpl.h"

namespace {

// Computes the integer expressions in statement arguments and puts variables into message text. An
// argument passes three stages: EvaluateExpression normalises it and replaces each "[n]" by the
// variable's value, InfixToPostfix puts operators behind their operands, and EvaluatePostfix works
// the list off on a stack. Malformed input does not stop the script; missing operands and unusable
// variables count as 0. ExpandMessageText goes its own way, since a variable holding text is
// allowed in a message but not in an expression.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Wrapping 32-bit arithmetic, computed unsigned so that no overflow is undefined.
int Wrap(std::uint32_t v) { return static_cast<int>(v); }
// 2147483647 + 1 gives -2147483648.
int Add(int a, int b) {
    return Wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
int Sub(int a, int b) {
    return Wrap(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
int Mul(int a, int b) {
    return Wrap(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
int Div(int a, int b) {
    QelSDK::AssertReport(QEL_HERE, b == 0, SJIS("0 で割ろうとしました"));
    // A division by zero counts as 0 after the report, so the rest of the expression still gets a
    // value.
    if (b == 0) return 0;
    if (b == -1) return Sub(0, a);  // INT_MIN / -1 wraps to INT_MIN
    return a / b;
}

// A variable as message text: a number in decimal, a text as it stands.
std::string VariableText(const QelSDK::CDataValue& value) {
    std::string text;
    int number = 0;
    if (!value.IsNumber()) {
        value.GetString(text);
    } else if (value.GetInt(number) == 0) {
        text = std::to_string(number);
    }
    return text;
}

PostfixToken Operator(int code, int precedence) { return PostfixToken{code, 0, precedence}; }

}  // namespace

// Numbers go straight out while operators wait on the stack until one that binds no tighter, a ")"
// or the end sends them out: "1+2*3" becomes 1 2 3 * +. The text must be normalised already,
// because variables and the words for comparisons are not known here.
void InfixToPostfix(const std::string& text, std::vector<PostfixToken>& out) {
    // The bottom mark has precedence 0, below whatever push() is called with, so the loops that
    // look at stack.back() stop there and need no test for an empty stack.
    std::vector<PostfixToken> stack{Operator(kPostfixBottom, 0)};
    // True right after a number or a ")". It decides whether "+", "-" and "!" are binary or unary.
    bool operand = false;
    // Operators of precedence 1 to 3: those on the stack that bind at least
    // as tightly go out first. Unary operators stack up (right to left), so
    // --1 is 1 and !!3 is 1.
    auto push = [&](int code, int precedence, bool unary) {
        while (unary ? stack.back().precedence > precedence
                     : stack.back().precedence >= precedence) {
            out.push_back(stack.back());
            stack.pop_back();
        }
        stack.push_back(Operator(code, precedence));
        operand = false;
    };
    // A comparison sends nothing out, so operators to its left that are still on the stack are
    // applied after it: "5-2<3" becomes 5 2 3 < -, which is 5-(2<3) = 4. Brackets around the left
    // side change that.
    auto compare = [&](int code) {
        stack.push_back(Operator(code, 0));
        operand = false;
    };
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        char c = text[i];
        bool equalsNext = i + 1 < size && text[i + 1] == '=';
        if (IsDigit(c)) {
            // Wider than int, so one more digit can be added before the cap is tested;
            // "99999999999" ends as 2147483647.
            std::int64_t value = 0;
            for (; i < size && IsDigit(text[i]); ++i)
                if ((value = value * 10 + (text[i] - '0')) > INT_MAX) value = INT_MAX;
            out.push_back(PostfixToken{kPostfixNumber, static_cast<int>(value), 0});
            operand = true;
            continue;
        }
        ++i;
        switch (c) {
            case '(':
                stack.push_back(Operator(kPostfixOpen, 0));
                operand = false;
                break;
            case ')':
                // An unbalanced ")" closes everything down to the bottom mark.
                while (stack.back().code != kPostfixOpen && stack.back().code != kPostfixBottom) {
                    out.push_back(stack.back());
                    stack.pop_back();
                }
                if (stack.back().code == kPostfixOpen) stack.pop_back();
                // A closed bracket is an operand, so the "-" in "(1)-2" subtracts.
                operand = true;
                break;
            case '*':
                push(kPostfixMultiply, 2, false);
                break;
            case '/':
                push(kPostfixDivide, 2, false);
                break;
            case '+':
                operand ? push(kPostfixAdd, 1, false) : push(kPostfixPlus, 3, true);
                break;
            case '-':
                // In "2*-3" the "-" follows an operator and is unary; the output is 2 3, minus, *,
                // which gives -6.
                operand ? push(kPostfixSubtract, 1, false) : push(kPostfixMinus, 3, true);
                break;
            case '!':
                if (operand) {
                    if (equalsNext) ++i;
                    compare(kPostfixNotEqual);
                } else {
                    push(kPostfixNot, 3, true);
                }
                break;
            case '=':
                if (equalsNext) ++i;
                compare(kPostfixEqual);
                break;
            case '<':
                if (equalsNext) ++i;
                compare(equalsNext ? kPostfixLessEqual : kPostfixLess);
                break;
            case '>':
                if (equalsNext) ++i;
                compare(equalsNext ? kPostfixGreaterEqual : kPostfixGreater);
                break;
            default:
                break;  // not part of a normalised text
        }
    }
    while (stack.size() > 1) {
        // A "(" that was not closed is dropped here: "(1+2" still gives 3.
        if (stack.back().code != kPostfixOpen) out.push_back(stack.back());
        stack.pop_back();
    }
}

int EvaluatePostfix(const std::vector<PostfixToken>& postfix) {
    std::vector<int> stack;
    stack.reserve(postfix.size());
    auto pop = [&stack]() {
        // "5-" leaves one number for two operands: right is 5, left is 0, and the result is -5.
        if (stack.empty()) return 0;  // a missing operand
        int v = stack.back();
        stack.pop_back();
        return v;
    };
    for (const PostfixToken& token : postfix) {
        if (token.code == kPostfixNumber) {
            stack.push_back(token.value);
            continue;
        }
        // InfixToPostfix puts neither mark into its output; the test covers lists built some other
        // way.
        if (token.code == kPostfixBottom || token.code == kPostfixOpen) continue;
        if (token.code == kPostfixPlus || token.code == kPostfixMinus ||
            token.code == kPostfixNot) {
            int v = pop();
            stack.push_back(token.code == kPostfixPlus    ? v
                            : token.code == kPostfixMinus ? Sub(0, v)
                                                          : (v == 0 ? 1 : 0));
            continue;
        }
        // The right operand was pushed last and comes off first; subtraction, division and the
        // order comparisons depend on this.
        int right = pop();
        int left = pop();
        int result = 0;
        switch (token.code) {
            case kPostfixAdd:
                result = Add(left, right);
                break;
            case kPostfixSubtract:
                result = Sub(left, right);
                break;
            case kPostfixMultiply:
                result = Mul(left, right);
                break;
            case kPostfixDivide:
                result = Div(left, right);
                break;
            case kPostfixEqual:
                result = left == right;
                break;
            case kPostfixNotEqual:
                result = left != right;
                break;
            case kPostfixGreaterEqual:
                result = left >= right;
                break;
            case kPostfixLessEqual:
                result = left <= right;
                break;
            case kPostfixGreater:
                result = left > right;
                break;
            case kPostfixLess:
                result = left < right;
                break;
            default:
                break;
        }
        stack.push_back(result);
    }
    // An empty list gives 0, so an empty argument evaluates to 0.
    return stack.empty() ? 0 : stack.back();
}

// A number outside the table, or a variable that holds text, is reported and read as 0.
int CSceneAdvImpl::ReadNumberVariable(int n) {
    bool outside = n < 0 || n >= kScriptVariableCount;
    QelSDK::AssertReport(QEL_HERE, outside, SJIS("範囲外の変数が指定されました %d"), n);
    if (outside) return 0;
    bool text = !variables_[n].IsNumber();
    QelSDK::AssertReport(QEL_HERE, text, SJIS("変数は値である必要があります"));
    int value = 0;
    if (!text) variables_[n].GetInt(value);
    return value;
}

// With 12 in variable 3, "[3]ge10" is normalised to "12>=10" and gives 1. Spaces vanish before
// numbers are read, so "1 2" is 12.
int CSceneAdvImpl::EvaluateExpression(const std::string& argument) {
    std::string text;
    text.reserve(argument.size());
    const size_t size = argument.size();
    for (size_t i = 0; i < size;) {
        char c = argument[i];
        if (IsDigit(c) || c == '!' || c == '(' || c == ')' || c == '*' || c == '+' || c == '-' ||
            c == '/' || c == '<' || c == '=' || c == '>') {
            text.push_back(c);
            ++i;
        } else if (c == ' ') {
            ++i;
        } else if (c == '[') {
            // Without a "]" the rest of the argument is taken as the variable number and the scan
            // ends.
            size_t close = argument.find(']', i + 1);
            size_t end = close == std::string::npos ? size : close;
            // The value goes in as text and is parsed again. With -5 in variable 2, "3-[2]"
            // becomes "3--5", whose second "-" is unary, giving 8. The lowest int needs its own
            // spelling because InfixToPostfix caps 2147483648.
            int value = ReadNumberVariable(
                ParseDecimalPrefix(std::string_view(argument).substr(i + 1, end - i - 1)));
            // The lowest int has no positive digits to negate.
            text += value == INT_MIN ? "(0-2147483647-1)" : std::to_string(value);
            i = close == std::string::npos ? size : close + 1;
        } else if ((c == 'g' || c == 'l') && i + 1 < size &&
                   (argument[i + 1] == 'e' || argument[i + 1] == 't')) {
            // An unquoted ">" ends the argument list in TokenizeStatement, so "gt" and "ge" are
            // the forms that get through a statement whole.
            text += c == 'g' ? '>' : '<';
            if (argument[i + 1] == 'e') text += '=';
            i += 2;
        } else {
            QelSDK::AssertReport(QEL_HERE, true, SJIS("予期していない文字列が渡されました %c"), c);
            ++i;
        }
    }
    std::vector<PostfixToken> postfix;
    InfixToPostfix(text, postfix);
    return EvaluatePostfix(postfix);
}

namespace {

// The index of the first "]" from `from` that is not the second byte of a
// two-byte character; npos when there is none.
size_t FindClose(const std::string& text, size_t from) {
    for (size_t i = from; i < text.size(); i += QelSDK::GetCharWidth(text, i))
        if (text[i] == ']') return i;
    return std::string::npos;
}

}  // namespace

std::string CSceneAdvImpl::ExpandMessageText(const std::string& text) const {
    std::string out;
    out.reserve(text.size());
    const size_t size = text.size();
    bool closeAhead = true;  // once no "]" follows, none follows later either
    for (size_t i = 0; i < size;) {
        char c = text[i];
        size_t close = std::string::npos;
        // Tested first because the second byte of a Shift-JIS character can equal "[" or "\".
        if (QelSDK::GetCharWidth(text, i) == 2) {
            out.append(text, i, 2);
            i += 2;
        } else if (c == '[' && closeAhead &&
                   (close = FindClose(text, i + 1)) != std::string::npos) {
            int n = ParseDecimalPrefix(std::string_view(text).substr(i + 1, close - i - 1));
            bool outside = n < 0 || n >= kScriptVariableCount;
            QelSDK::AssertReport(QEL_HERE, outside, SJIS("範囲外の変数が参照されています %d"), n);
            // A number outside the table adds nothing, and its brackets disappear as well. The
            // scan continues behind the "]" of the source, so brackets inside an inserted text are
            // not expanded again.
            if (!outside) out += VariableText(variables_[n]);
            i = close + 1;
        } else if (c == '\\') {
            if (i + 1 < size && text[i + 1] == 'n') {
                out.push_back('\n');
                i += 2;
            } else {
                ++i;  // dropped; the next byte is taken as it is
            }
        } else {
            if (c == '[') closeAhead = false;  // "[" without "]" stays as text
            out.push_back(c);
            ++i;
        }
    }
    return out;
}
