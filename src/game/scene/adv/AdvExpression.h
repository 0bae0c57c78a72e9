#pragma once
// Integer expressions of the script in postfix form. The infix text is the
// evaluator's normalised one: digits, ( ) + - * / ! and the comparisons
// == != < <= > >= (a single "=" is "=="). Comparisons are pushed at once
// without ranking, so they take only the operand before them: 1+2==3 is
// 1 + (2 == 3). Arithmetic is 32-bit and wraps; a digit run too long for 32
// bits saturates; a missing operand counts as 0; division by zero is
// reported and gives 0. Nothing recurses, so any nesting depth evaluates.

#include <string>
#include <vector>

struct PostfixToken {
    int code;        // kNumber, or an operator code below
    int value;       // numbers only
    int precedence;  // 0 for the marks and the comparisons, 1 + -, 2 * /, 3 unary
};

enum PostfixCode : int {
    kPostfixNumber = 100,
    kPostfixBottom = 101,
    kPostfixOpen = 103,
    kPostfixAdd = 105,
    kPostfixSubtract = 106,
    kPostfixMultiply = 107,
    kPostfixDivide = 108,
    kPostfixPlus = 109,
    kPostfixMinus = 110,
    kPostfixNot = 111,
    kPostfixEqual = 112,
    kPostfixNotEqual = 113,
    kPostfixGreaterEqual = 114,
    kPostfixLessEqual = 115,
    kPostfixGreater = 116,
    kPostfixLess = 117,
};

// Appends the postfix form of `text` to `out`.
void InfixToPostfix(const std::string& text, std::vector<PostfixToken>& out);
// The value of a postfix list; 0 for an empty one.
int EvaluatePostfix(const std::vector<PostfixToken>& postfix);
