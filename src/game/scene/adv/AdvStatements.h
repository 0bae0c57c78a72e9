#pragma once
// The script's statements: the table of the 82 keywords with their numbers,
// argument checks and handlers, and the splitting of a statement item into
// its keyword and arguments.
//
// A token list holds the keyword as written, angle brackets included
// ("<LoadBG>"), then the arguments in order. Arguments are split at blanks
// and commas (never empty); a double-quoted argument keeps its quotes and
// the blanks and commas inside.

#include <array>
#include <string>
#include <vector>

class CSceneAdvImpl;

inline constexpr int kStatementCount = 82;

// How the dispatcher checks a statement's argument count before its handler.
enum class ArgumentCheck {
    kNone,          // any count
    kAtLeast,       // fewer than `minimum`: the row's message, then passed over
    kQuietAtLeast,  // fewer than `minimum`: passed over without a message
    kExactly,       // not `minimum`: the row's message (count, whole item), then the handler
    kNoneOrTwo,     // exactly one: passed over without a message
    kUndefined,     // listed but without a handler: the undefined-statement message
};

struct StatementRow {
    const char* keyword;  // with its angle brackets, as the scripts write it
    int number;           // 1 to 82
    ArgumentCheck check;
    int minimum;
    const char* message;  // UTF-8; %s the keyword (kExactly: %d the token count, %s the item)
    // Runs the statement: true when the runner must stop for this frame. A
    // null handler is not wired yet: the statement is checked and passed over.
    bool (CSceneAdvImpl::*handler)(const std::vector<std::string>& tokens);
};

// The 82 rows in table order ("<Font>" 74 comes before "<Wait>" 73).
const std::array<StatementRow, kStatementCount>& StatementTable();
// The row of statement `number`; null outside 1 to 82.
const StatementRow* FindStatement(int number);

// The keyword of a statement item: up to its first space or tab, with ">"
// appended; an item without either is copied whole.
std::string ExtractKeyword(const std::string& item);
// Appends the keyword and the arguments of `item` to `tokens`.
void TokenizeStatement(const std::string& item, std::vector<std::string>& tokens);
