/*
 * Packs generated text with CCompressZlib, unpacks it again and compares bytes and sizes, first
 * into buffers of fixed capacity and then into a block that DecompressToBlock allocates. Deflate
 * makes the streams for both; the failure tests then cut or alter them, or state a wrong size, and
 * expect result 2. A failure must also leave the caller's size untouched or the block empty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/Compress/QelCompressZlib.h"

using namespace QelSDK;

namespace {

std::string Text(size_t size) {
    std::string s;
    // The line number repeats every 97 lines, so the text compresses well; the resize below cuts
    // the last line to reach the exact size.
    for (size_t i = 0; s.size() < size; ++i) s += "line " + std::to_string(i % 97) + " of text\n";
    s.resize(size);
    return s;
}

std::vector<unsigned char> Deflate(const std::string& source) {
    // Incompressible input grows a little under zlib, and even an empty source needs a header and
    // trailer, hence one percent and 64 bytes of room.
    std::vector<unsigned char> out(source.size() + source.size() / 100 + 64);
    int size = -1;
    CCompressZlib zlib;
    EXPECT_EQ(zlib.Compress(source.data(), source.size(), out.data(), out.size(), size), 0);
    out.resize(size);
    return out;
}

TEST(Zlib, RoundTripGivesTheSameBytesAndSize) {
    for (size_t size : {0u, 1u, 100u, 70000u}) {
        std::string source = Text(size);
        std::vector<unsigned char> packed = Deflate(source);
        EXPECT_GT(packed.size(), 0u);
        // Ten spare bytes keep the capacity apart from the content size, so a produced size equal
        // to the capacity would be noticed.
        std::string back(size + 10, '\0');
        int produced = -1;
        CCompressZlib zlib;
        ASSERT_EQ(zlib.Decompress(packed.data(), packed.size(), back.data(), back.size(), produced),
                  0)
            << size;
        EXPECT_EQ(produced, static_cast<int>(size));
        back.resize(produced);
        EXPECT_EQ(back, source);
    }
}

TEST(Zlib, EmptySourceMakesACompleteShortStream) {
    std::vector<unsigned char> packed = Deflate("");
    // A zlib stream has a two-byte header even without content.
    EXPECT_GE(packed.size(), 2u);
    EXPECT_LE(packed.size(), 16u);
    int produced = -1;
    CCompressZlib zlib;
    // No byte is to be written, so a null destination with capacity 0 is accepted.
    EXPECT_EQ(zlib.Decompress(packed.data(), packed.size(), nullptr, 0, produced), 0);
    EXPECT_EQ(produced, 0);
}

TEST(Zlib, FailuresAnswerTwoAndLeaveTheOutSizeAlone) {
    std::string source = Text(5000);
    std::vector<unsigned char> packed = Deflate(source);
    CCompressZlib zlib;
    std::string out(source.size(), '\0');
    struct Case {
        const char* what;
        std::vector<unsigned char> stream;
        size_t capacity;
    };
    std::vector<unsigned char> damaged = packed;
    damaged[damaged.size() / 2] ^= 0x55;
    // A zlib stream ends in a four-byte Adler-32 checksum; taking five bytes off also removes the
    // last byte of the compressed data.
    std::vector<unsigned char> truncated(packed.begin(), packed.end() - 5);
    const Case cases[] = {
        {"one byte too small", packed, source.size() - 1},
        {"damaged body", damaged, source.size()},
        {"cut short", truncated, source.size()},
        {"not zlib at all", {'h', 'e', 'l', 'l', 'o'}, source.size()},
        {"empty source", {}, source.size()},
    };
    for (const Case& c : cases) {
        // A value that none of the streams would produce, so that any write to the size shows.
        int produced = 1234;
        EXPECT_EQ(
            zlib.Decompress(c.stream.data(), c.stream.size(), out.data(), c.capacity, produced), 2)
            << c.what;
        EXPECT_EQ(produced, 1234) << c.what;
    }
    // Compression into too small a destination fails the same way.
    int produced = 1234;
    EXPECT_EQ(zlib.Compress(source.data(), source.size(), out.data(), 10, produced), 2);
    EXPECT_EQ(produced, 1234);
}

// Inflating into a block that grows: the stated size must be the stream's
// own, whether the block grows from its first guess or not.
struct BlockCase {
    const char* name;
    std::size_t contentSize;
    char fill;  // 0: text; else this byte throughout (compresses a thousandfold)
    // Added to the true content size to get the size passed as stated; 0 means the truth is told.
    std::int64_t statedDelta;
    std::size_t cutBytes;  // taken off the stream's end
    int result;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class ZlibBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ZlibBlock, GivesExactlyTheStatedSizeOrFails) {
    const BlockCase& c = GetParam();
    const std::string content = c.fill ? std::string(c.contentSize, c.fill) : Text(c.contentSize);
    std::vector<unsigned char> packed = Deflate(content);
    packed.resize(packed.size() - c.cutBytes);
    // The sum is made in signed 64 bits so that a delta of -1 works; the largest, 70000 +
    // 268435456, still fits the unsigned 32-bit result.
    const auto stated =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(content.size()) + c.statedDelta);
    std::shared_ptr<std::uint8_t[]> block;
    int produced = -1;
    EXPECT_EQ(
        CCompressZlib::DecompressToBlock(packed.data(), packed.size(), stated, block, produced),
        c.result);
    if (c.result != 0) {
        // A failed call must not hand out a partly filled block.
        EXPECT_FALSE(block);
        return;
    }
    EXPECT_EQ(produced, static_cast<int>(content.size()));
    ASSERT_TRUE(block);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.get()), content.size()), content);
}

// 9 << 20 is 9437184 bytes of one letter, which pack into a very small stream, so a first guess
// made from the packed size is far too low. TrailerCutOff removes just the four checksum bytes:
// the content itself is complete, yet the call must fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZlibBlock,
    ::testing::Values(BlockCase{"Empty", 0, 0, 0, 0, 0}, BlockCase{"Text", 70000, 0, 0, 0, 0},
                      BlockCase{"GrowsPastTheFirstGuess", 9 << 20, 'z', 0, 0, 0},
                      BlockCase{"StatedOneShort", 70000, 0, -1, 0, 2},
                      BlockCase{"StatedOneShortAfterGrowing", 9 << 20, 'z', -1, 0, 2},
                      BlockCase{"StatedOneMore", 70000, 0, 1, 0, 2},
                      BlockCase{"StatedFarMore", 70000, 0, 1 << 28, 0, 2},
                      BlockCase{"StreamCutShort", 70000, 0, 0, 10, 2},
                      BlockCase{"TrailerCutOff", 9 << 20, 'z', 0, 4, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
