/*
 * Walks the text once, collecting characters in a Builder and emitting an argument at each
 * separating blank and at the end. The Builder owns everything until SplitCommandLine detaches the
 * finished array, so an early return frees all partial work.
 */
#include "QelSDK/FrameWork/Windows/QelCommandLine.h"

#include <cstdlib>
#include <cstring>

namespace QelSDK {
namespace {

constexpr size_t kTextStep = 64;   // bytes an argument's text grows by
constexpr size_t kArrayStep = 16;  // entries the array grows by

// The arguments built so far; everything is released unless handed over.
struct Builder {
    char** array = nullptr;
    size_t count = 0;
    size_t capacity = 0;
    char* text = nullptr;  // the argument being built
    size_t length = 0;
    size_t room = 0;

    ~Builder() {
        FreeCommandLine(array, static_cast<int>(count));
        std::free(text);
    }

    bool Append(char c) {
        // `room` leaves out the spare byte: the first 64 characters fit in 65 bytes, and the 65th
        // makes `room` 128.
        if (length + 1 > room || !text) {
            // Zero-filled with one byte more, so the text stays terminated.
            size_t grown = room + kTextStep;
            char* bigger = static_cast<char*>(std::calloc(grown + 1, 1));
            if (!bigger) return false;
            if (text) std::memcpy(bigger, text, length);
            std::free(text);
            text = bigger;
            room = grown;
        }
        text[length++] = c;
        return true;
    }

    bool Emit() {
        // An empty argument still needs a text of its own, so a zero byte is stored to force the
        // allocation.
        if (!text && !Append('\0')) return false;
        if (count == capacity) {
            size_t grown = capacity + kArrayStep;
            auto bigger = static_cast<char**>(std::realloc(array, grown * sizeof(char*)));
            if (!bigger) return false;
            array = bigger;
            capacity = grown;
        }
        text[length] = '\0';
        array[count++] = text;
        // The array owns the text now; clearing the pointer keeps the destructor from freeing it
        // twice.
        text = nullptr;
        length = 0;
        room = 0;
        return true;
    }
};

}  // namespace

int SplitCommandLine(const char* s, char*** arguments) {
    if (arguments) *arguments = nullptr;
    if (!s || !arguments) return 0;
    size_t n = std::strlen(s);
    Builder b;
    bool quoted = false;
    // Runs one step past the last character, so the terminating zero flushes the final argument.
    for (size_t i = 0; i <= n; ++i) {
        char c = s[i];
        char next = i < n ? s[i + 1] : '\0';
        // Quotes are never copied from here. In "a"b" the middle quote has no blank after it, so
        // the group stays open and the result is ab.
        if (c == '"') {
            if (!quoted)
                quoted = true;
            else if (next == ' ')
                quoted = false;
            continue;
        }
        if ((!quoted && c == ' ') || i == n) {
            // For "" followed by a blank the length is 0 and the group is closed; only the quote
            // just before shows that an empty argument is due.
            bool afterQuote = i > 0 && s[i - 1] == '"';
            // A run of blanks emits nothing.
            if ((b.length > 0 || quoted || afterQuote) && !b.Emit()) return -1;
            continue;
        }
        // The backslash itself becomes the quote, and the real quote after it adds no character:
        // "a\"b" gives a"b.
        if (quoted && c == '\\' && next == '"') c = '"';
        if (!b.Append(c)) return -1;
    }
    *arguments = b.array;
    int count = static_cast<int>(b.count);
    // Detached from the Builder, whose destructor would otherwise free the caller's result.
    b.array = nullptr;
    b.count = 0;
    return count;
}

void FreeCommandLine(char** arguments, int count) {
    if (!arguments) return;
    for (int i = 0; i < count; ++i) std::free(arguments[i]);
    std::free(arguments);
}

}  // namespace QelSDK
