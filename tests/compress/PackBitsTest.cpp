/*
 * Runs CCompressRLE over small hand-made PackBits streams and checks the result code, the bytes
 * written and the memory just past the destination. The streams include ones that end early and
 * ones that need more room than the destination has. Compress is called once, to see that it
 * reports itself and leaves its outputs alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QelSDK/Auxiliary/Compress/QelCompressRLE.h"
#include "QelTestSupport.h"

using namespace QelSDK;

namespace {

struct Case {
    const char* what;
    std::vector<unsigned char> source;
    size_t capacity;
    // 0 when the whole source was decoded, 1 when the source ends inside a run, 2 when the
    // destination is full.
    int result;
    std::string output;  // what the destination holds afterwards (up to capacity)
};

TEST(PackBits, DecodesRunsAndLiteralsWithinBothBuffers) {
    // A count below 128 copies count + 1 bytes; one above 128 repeats the next byte 257 - count
    // times, so 254 gives three and 129 gives 128.
    const Case cases[] = {
        {"literal run", {2, 'a', 'b', 'c'}, 3, 0, "abc"},
        {"repeat run", {254, 'x'}, 3, 0, "xxx"},
        {"no-op byte", {128}, 0, 0, ""},
        {"mixed", {0, 'q', 128, 255, 'z', 1, 'm', 'n'}, 5, 0, "qzzmn"},
        {"longest repeat", {129, 'r'}, 128, 0, std::string(128, 'r')},
        {"repeat without its byte", {2, 'a', 'b', 'c', 250}, 16, 1, "abc"},
        {"literal cut short", {4, 'a', 'b'}, 16, 1, ""},
        {"repeat overflows the destination", {253, 'y'}, 2, 2, "yy"},
        {"literal overflows the destination", {3, 'a', 'b', 'c', 'd'}, 2, 2, "ab"},
        {"nothing fits", {0, 'a'}, 0, 2, ""},
    };
    for (const Case& c : cases) {
        // A guard byte after the destination catches a write past its end.
        std::vector<unsigned char> out(c.capacity + 1, '#');
        int outSize = -7;
        CCompressRLE rle;
        EXPECT_EQ(rle.Decompress(c.source.data(), c.source.size(), out.data(), c.capacity, outSize),
                  c.result)
            << c.what;
        EXPECT_EQ(outSize, -7) << c.what;
        EXPECT_EQ(out[c.capacity], '#') << c.what;
        // Only the expected length is compared, so a row with empty output says nothing about what
        // the destination holds.
        std::string written(out.begin(), out.begin() + c.output.size());
        EXPECT_EQ(written, c.output) << c.what;
    }
}

TEST(PackBits, ReadsNothingPastTheSourceSize) {
    // The size says two bytes; the run's count byte asks for more.
    unsigned char source[] = {5, 'a', 'b', 'c', 'd', 'e', 'f'};
    // The array really holds the six bytes that count 5 asks for, so reading past the stated size
    // would show in out.
    unsigned char out[8] = {};
    int outSize = 0;
    CCompressRLE rle;
    EXPECT_EQ(rle.Decompress(source, 2, out, sizeof(out), outSize), 1);
    EXPECT_EQ(out[0], 0);
}

TEST(PackBits, CompressIsNotImplementedAndSaysSo) {
    qeltest::MessageBoxAnswer no(7);  // IDNO: go on
    unsigned char out[4] = {9, 9, 9, 9};
    int outSize = -1;
    CCompressRLE rle;
    EXPECT_EQ(rle.Compress("abc", 3, out, sizeof(out), outSize), 0);
    EXPECT_EQ(no.Count(), 1);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(outSize, -1);
}

}  // namespace
