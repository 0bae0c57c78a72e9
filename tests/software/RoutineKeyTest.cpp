/*
 * Checks the string MakePixelRoutineKey builds from a render state. State values become characters
 * counted up from 'a', 20 for the whole state and 20 more per texture coordinate. The tests fix
 * the layout, the length, which states must leave the key alone, and byte wrap-around.
 */
#include <gtest/gtest.h>

#include <string>

#include "PixelFixtures.h"

using namespace QelSDK;
using softtest::DefaultState;

namespace {

TEST(RoutineKey, LayoutOfTheKey) {
    FSRENDERSTATE s = DefaultState(1);
    s.alphaTest = 1;
    s.alphaFunc = 5;
    s.zEnable = 1;
    s.zFunc = 4;
    s.alphaBlend = 1;
    s.srcBlend = 4;
    s.destBlend = 5;
    s.blendOp = 3;
    // These twelve values appear in order as "dccbbccabace": 3 gives 'd', 2 gives 'c', 0 gives
    // 'a'. Eight more 'a' fill the stage's part to 20.
    s.stage[0] = {3, 2, 2, 1, 1, 2, 2, 0, 1, 0, 2, 4};
    const std::string key = MakePixelRoutineKey(s);
    ASSERT_EQ(key.size(), 40u);
    const std::string expected = std::string("aaaa") + "bfbebefd" + "b" + std::string(7, 'a') +
                                 "dccbbccabace" + std::string(8, 'a');
    EXPECT_EQ(key, expected);
}

TEST(RoutineKey, LengthFollowsTheCoordinateCount) {
    for (std::uint32_t n : {0u, 1u, 2u}) {
        EXPECT_EQ(MakePixelRoutineKey(DefaultState(n)).size(), 20u + 20u * n) << n;
    }
}

TEST(RoutineKey, StatesOutsideTheKeyDoNotChangeIt) {
    const FSRENDERSTATE base = DefaultState(1);
    const std::string key = MakePixelRoutineKey(base);
    FSRENDERSTATE s = base;
    s.alphaRef = 0.5f;
    s.lighting = 1;
    s.cullMode = 2;
    s.stage[1].colorOp = 9;  // at or above the coordinate count
    s.stage[3].addressU = 4;
    EXPECT_EQ(MakePixelRoutineKey(s), key);
    s.stage[0].addressV = 2;
    EXPECT_NE(MakePixelRoutineKey(s), key);
}

TEST(RoutineKey, ValuesAddModulo256) {
    FSRENDERSTATE s = DefaultState(0);
    s.srcBlend = 0x1A0;  // 0x61 + 0xA0 = 0x101
    EXPECT_EQ(static_cast<unsigned char>(MakePixelRoutineKey(s)[9]), 0x01);
}

}  // namespace
