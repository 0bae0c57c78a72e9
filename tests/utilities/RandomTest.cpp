/*
 * Compares the engine's random functions, draw by draw, with a separately written Mersenne
 * Twister. Most tests seed both alike and call ref.Next() once for each number the engine should
 * use up, so one draw too many or too few shows in the comparisons that follow. The engine's
 * generator is state shared by the tests, while each test has its own reference.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;

namespace {

// The 1998 reference generator, written out plainly and independently of
// the engine's, to compare against.
class ReferenceMt {
public:
    // A word takes its upper and its lower half from the upper halves of two successive seeds.
    // Seed 1 gives 0 and then, from 69070 = 0x10DCE, 1, so the first word is 1. Setting mti_ to
    // 624 makes the first Next renew the whole block.
    explicit ReferenceMt(std::uint32_t seed) {
        for (int i = 0; i < 624; ++i) {
            mt_[i] = seed & 0xffff0000u;
            seed = 69069u * seed + 1u;
            mt_[i] |= (seed & 0xffff0000u) >> 16;
            seed = 69069u * seed + 1u;
        }
        mti_ = 624;
    }
    std::uint32_t Next() {
        static const std::uint32_t mag01[2] = {0x0u, 0x9908b0dfu};
        std::uint32_t y;
        if (mti_ >= 624) {
            int kk;
            for (kk = 0; kk < 624 - 397; kk++) {
                y = (mt_[kk] & 0x80000000u) | (mt_[kk + 1] & 0x7fffffffu);
                mt_[kk] = mt_[kk + 397] ^ (y >> 1) ^ mag01[y & 0x1];
            }
            // From word 227 on, kk + 397 would pass the end, so the index wraps: word 227 uses
            // word 0, which this same pass has already renewed. The order of the loops therefore
            // matters.
            for (; kk < 623; kk++) {
                y = (mt_[kk] & 0x80000000u) | (mt_[kk + 1] & 0x7fffffffu);
                mt_[kk] = mt_[kk + (397 - 624)] ^ (y >> 1) ^ mag01[y & 0x1];
            }
            y = (mt_[623] & 0x80000000u) | (mt_[0] & 0x7fffffffu);
            mt_[623] = mt_[396] ^ (y >> 1) ^ mag01[y & 0x1];
            mti_ = 0;
        }
        y = mt_[mti_++];
        y ^= (y >> 11);
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= (y >> 18);
        return y;
    }

private:
    std::uint32_t mt_[624];
    int mti_;
};

TEST(ReferenceMt, GivesTheKnownFirstOutputsOfSeed4357) {
    // The first outputs of the 1998 seeding; the numbers often quoted for
    // seed 4357 (3510405877, 4290933890, ...) come from the later seeding
    // that fills the words with plain steps of seed * 69069.
    ReferenceMt ref(4357);
    const std::uint32_t known[] = {2867219139u, 1585203162u, 3113124129u, 2953900839u, 2463794868u};
    for (std::uint32_t k : known) EXPECT_EQ(ref.Next(), k);
}

// Needs a process in which nothing has seeded or drawn before it, so it fails if another Random
// test runs first.
TEST(Random, NeverSeededStartsFromSeed4357) {
    ReferenceMt ref(4357);
    for (int i = 0; i < 1500; ++i) ASSERT_EQ(RandNext(), ref.Next()) << i;  // past two twists
}

TEST(Random, SeedsGiveTheReferenceSequence) {
    for (std::uint32_t seed : {0u, 1u, 4357u, 19650218u, 0xFFFFFFFFu}) {
        RandSeed(seed);
        ReferenceMt ref(seed);
        for (int i = 0; i < 1300; ++i) ASSERT_EQ(RandNext(), ref.Next()) << seed << " at " << i;
    }
}

TEST(Random, ZeroRangesDrawNothing) {
    RandSeed(7);
    ReferenceMt ref(7);
    EXPECT_EQ(Rand(0), 0u);
    EXPECT_TRUE(RandOneIn(0));
    EXPECT_EQ(RandRange(5, 5), 5);
    EXPECT_EQ(RandNext(), ref.Next());  // still the first number
}

TEST(Random, ResultsStayInTheirRanges) {
    RandSeed(99);
    ReferenceMt ref(99);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        int r = RandRange(0, 3);
        EXPECT_EQ(r, static_cast<int>(ref.Next() % 3));
        seen.insert(r);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    for (int i = 0; i < 100; ++i) {
        unsigned r = Rand(10);
        EXPECT_EQ(r, ref.Next() % 10);
        // Unlike RandOneIn(0), this draws a number although the answer is certain, so the
        // reference skips one below.
        EXPECT_TRUE(RandOneIn(1));
        ref.Next();
    }
}

TEST(Random, RandRangeOverTheWholeIntRange) {
    RandSeed(3);
    ReferenceMt ref(3);
    for (int i = 0; i < 100; ++i) {
        int r = RandRange(INT_MIN, INT_MAX);  // length 2^32 - 1, no overflow
        // The unsigned difference is the distance from INT_MIN; a signed subtraction could
        // overflow.
        EXPECT_EQ(static_cast<std::uint32_t>(r) - static_cast<std::uint32_t>(INT_MIN),
                  ref.Next() % 0xFFFFFFFFu);
    }
    EXPECT_EQ(RandRange(-10, -10), -10);
    int r = RandRange(-10, -7);
    EXPECT_GE(r, -10);
    EXPECT_LT(r, -7);
}

TEST(Random, RandRangeTheWrongWayRoundAssertsAndCountsFromLow) {
    // Answers the assertion's message box with No, so that the call goes on and returns a value.
    qeltest::MessageBoxAnswer no(platform::IDNO);
    RandSeed(11);
    ReferenceMt ref(11);
    int r = RandRange(10, 4);
    EXPECT_EQ(no.Count(), 1);
    EXPECT_NE(FromSjis(no.LastText()).find("引数の指定が反対です 10 <= 4"), std::string::npos);
    // The length is the distance 10 - 4 = 6 and counting starts at the first argument, so the
    // results run from 10 to 15.
    EXPECT_EQ(r, 10 + static_cast<int>(ref.Next() % 6));
}

}  // namespace
