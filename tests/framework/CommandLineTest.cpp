/*
 * Checks how SplitCommandLine cuts a line into arguments, with FreeCommandLine taking back the
 * array it hands out. A helper runs the two as a pair and copies the arguments out in between, so
 * the tests compare plain vectors of strings. One test goes through a table of quoting cases, the
 * other makes the arguments longer and more numerous to exercise the growth of the storage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QelSDK/FrameWork/Windows/QelCommandLine.h"

using QelSDK::FreeCommandLine;
using QelSDK::SplitCommandLine;

namespace {

// The arguments are copied before FreeCommandLine gets the array back, together with the count
// that SplitCommandLine answered.
std::vector<std::string> Split(const char* text) {
    char** args = nullptr;
    int count = SplitCommandLine(text, &args);
    EXPECT_GE(count, 0);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(args[i]);
    FreeCommandLine(args, count);
    return out;
}

struct SplitCase {
    const char* text;
    std::vector<std::string> expected;
};

TEST(SplitCommandLine, FollowsTheQuotingRules) {
    // Repeated blanks add no empty argument, but an empty pair of quotes does. In the last line
    // the trail byte 0x5C equals a backslash and must not be taken for one.
    const SplitCase cases[] = {{"prog a  \"b c\" \"\"", {"prog", "a", "b c", ""}},
                               {"prog \"x\\\"y\"", {"prog", "x\"y"}},
                               // A quote not followed by a blank does not close and is dropped.
                               {"prog a\"b c\"d", {"prog", "ab cd"}},
                               {"prog \"abc", {"prog", "abc"}},
                               {"prog a ", {"prog", "a"}},
                               {"", {}},
                               {"    ", {}},
                               {"\"\" x", {"", "x"}},
                               {"a\tb c", {"a\tb", "c"}},  // only the blank separates
                               {"\"a \" b", {"a ", "b"}},
                               {"\"a\"b\" c", {"ab", "c"}},  // an inner quote keeps them open
                               {"a\\\"b", {"a\\b"}},         // outside quotes the backslash stays
                               // Two-byte characters pass whole, whatever their trail byte.
                               {"\x83\x5c \x82\xa0", {"\x83\x5c", "\x82\xa0"}}};
    for (const SplitCase& c : cases)
        EXPECT_EQ(Split(c.text), c.expected) << "line: [" << c.text << "]";
}

TEST(SplitCommandLine, LongArgumentsAndManyArgumentsGrowTheirStorage) {
    std::string line;
    std::vector<std::string> expected;
    // Lengths run from 1 to 39 x 7 + 1 = 274 characters. The blank after the last argument must
    // not add another.
    for (int i = 0; i < 40; ++i) {
        std::string arg(static_cast<size_t>(i * 7 + 1), static_cast<char>('a' + i % 26));
        expected.push_back(arg);
        line += arg + " ";
    }
    EXPECT_EQ(Split(line.c_str()), expected);
}

}  // namespace
