// The one little-endian load and store of every stored format (archives,
// data files, image files).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "QelSDK/Auxiliary/QelLittleEndian.h"

using namespace QelSDK;

namespace {

TEST(LittleEndian, LowByteFirstBothWays) {
    struct Case {
        std::uint32_t value;
        std::array<std::uint8_t, 4> bytes;
    };
    const Case cases[] = {
        {0x12345678u, {0x78, 0x56, 0x34, 0x12}},
        {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF}},
        {0x80000001u, {0x01, 0x00, 0x00, 0x80}},
        {0u, {0, 0, 0, 0}},
    };
    // Each value is also cut to its low half for the 16-bit calls: 0x12345678 loads as 0x5678 and
    // is stored as 78 56.
    for (const Case& c : cases) {
        EXPECT_EQ(LoadLE32(c.bytes.data()), c.value);
        EXPECT_EQ(LoadLE16(c.bytes.data()), c.value & 0xFFFF);
        // The 0xEE bytes are guards: a store that wrote beyond its two or four bytes would change
        // one. The 32-bit store starts at offset 1, so there is a guard on both sides.
        std::array<std::uint8_t, 6> out{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        StoreLE32(out.data() + 1, c.value);
        EXPECT_EQ(out, (std::array<std::uint8_t, 6>{0xEE, c.bytes[0], c.bytes[1], c.bytes[2],
                                                    c.bytes[3], 0xEE}));
        out.fill(0xEE);
        StoreLE16(out.data(), static_cast<std::uint16_t>(c.value));
        EXPECT_EQ(out,
                  (std::array<std::uint8_t, 6>{c.bytes[0], c.bytes[1], 0xEE, 0xEE, 0xEE, 0xEE}));
    }
}

}  // namespace
