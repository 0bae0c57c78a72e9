/*
 * Checks how picture-to-bit pairs get into a CGFlagMap. A short list with a repeated picture shows
 * the handling of duplicates, and the built-in table is then examined pair by pair before it is
 * loaded. Both tests read the fixture's assert count to tell whether a duplicate was reported.
 */
#include <set>

#include "CGFlagTable.h"
#include "CSystemData.h"
#include "LoadNo2CGFlag.h"
#include "StateFixtures.h"

namespace {

using statetest::GameFolder;

class CGFlags : public GameFolder {};

TEST_F(CGFlags, DuplicateImageIsReportedAndTheLaterPairWins) {
    const CGFlagPair pairs[] = {{90000100, 16}, {90000200, 32}, {90000100, 17}};
    CGFlagMap map;
    LoadCGFlagPairs(map, pairs, 3);
    EXPECT_EQ(Asserts(), 1);
    EXPECT_TRUE(LastAssertHas(" 90000100 はすでに登録されています"));
    EXPECT_EQ(map.Find(90000100), 17);
    EXPECT_EQ(map.Find(90000200), 32);
    EXPECT_EQ(map.Find(90000300), -1);
    EXPECT_EQ(map.GetCount(), 2u);
}

// The built-in table: event pictures only, each once, every bit inside the
// system data's table.
TEST_F(CGFlags, BuiltInTableFitsTheSystemData) {
    std::size_t count = 0;
    const CGFlagPair* pairs = GetCGFlagTable(count);
    ASSERT_GT(count, 0u);
    std::set<int> bits;
    for (std::size_t i = 0; i < count; ++i) {
        // Integer division drops the lowest six digits: 90000100 / 1000000 is 90.
        int lead = pairs[i].imageNo / 1000000;
        EXPECT_TRUE(lead == 90 || lead == 91 || lead == 92 || lead == 96) << pairs[i].imageNo;
        EXPECT_GE(pairs[i].bitIndex, 0);
        EXPECT_LT(pairs[i].bitIndex, CSystemData::kCGFlagCount);
        // A bit already in the set makes second false, so two pictures sharing a bit fail here.
        EXPECT_TRUE(bits.insert(pairs[i].bitIndex).second) << pairs[i].bitIndex;
    }
    CGFlagMap map;
    LoadNo2CGFlag(map);
    EXPECT_EQ(map.GetCount(), count);
    EXPECT_EQ(Asserts(), 0);
}

}  // namespace
