/*
 * Checks the arithmetic of CLinearValue for bytes and the playing of CKeyTrack over bytes, floats
 * and ints. A track runs through keys of a value and a number of frames, each key moving from the
 * value reached before it to its own. The tests advance it by Step or jump with Seek, and compare
 * the values, the key index and the end state that result.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "CKeyTrack.h"
#include "QelSDK/Auxiliary/QelLinearValue.h"

namespace {

using QelSDK::CLinearValue;

TEST(ByteLinearValue, PointsOfTheLine) {
    struct Case {
        unsigned char start, target;
        int frames, elapsed;
        int expected;
    };
    // Fractions are cut off: 18 of 36 frames from 255 to 0 gives 127.5, expected as 127. With
    // INT_MAX frames the product of distance and elapsed time can outgrow 32 bits, so these rows
    // catch an overflow in the calculation.
    const Case cases[] = {
        {255, 0, 36, 18, 127},                             // falls from 255 at 0 to 0 at 36
        {0, 255, 60, 30, 127},                             // rises
        {255, 0, 36, 0, 255},      {255, 0, 36, -4, 255},  // before the start
        {255, 0, 36, 36, 0},       {255, 0, 36, 99, 0},    // at and past the end
        {7, 9, 0, 0, 9},                                   // no frames: the target
        {100, 200, 255, 1, 100},   {200, 100, 255, 254, 100},
        {0, 255, 256, 128, 127},  // 256 frames and more: the whole line
        {255, 0, 1000, 500, 127},  {0, 255, INT_MAX, INT_MAX - 1, 254},
        {255, 0, INT_MAX, 1, 254},
    };
    for (const Case& c : cases) {
        CLinearValue<unsigned char> v{c.start, c.target, c.frames, c.elapsed};
        EXPECT_EQ(v.GetValue(), c.expected)
            << int(c.start) << "->" << int(c.target) << " " << c.elapsed << "/" << c.frames;
    }
}

// The same tracks over the three value types.
template <class T>
class KeyTrack : public ::testing::Test {
protected:
    using Track = CKeyTrack<T>;
    using Key = typename Track::Key;
};

using TrackTypes = ::testing::Types<unsigned char, float, int>;
// Each typed test runs once per type; values are cast to int so that one expected list serves all
// three.
TYPED_TEST_SUITE(KeyTrack, TrackTypes);

TYPED_TEST(KeyTrack, PlaysEachKeyFromTheValueReachedAndEndsOnTheLast) {
    using Key = typename TestFixture::Key;
    // The first key has no frames, so 10 stands before any Step. Two frames then hold 10, and four
    // climb by (50 - 10) / 4 = 10 to 50.
    const Key keys[] = {{TypeParam(10), 0}, {TypeParam(10), 2}, {TypeParam(50), 4}};
    typename TestFixture::Track track;
    EXPECT_TRUE(track.IsEnd());  // no keys
    track.SetKeys(keys, 3);
    std::vector<int> values = {int(track.GetValue())};
    while (!track.IsEnd()) {
        track.Step();
        values.push_back(int(track.GetValue()));
    }
    EXPECT_EQ(values, (std::vector<int>{10, 10, 10, 20, 30, 40, 50}));
    // Steps past the end keep it there.
    for (int i = 0; i < 5; ++i) track.Step();
    EXPECT_TRUE(track.IsEnd());
    EXPECT_EQ(int(track.GetValue()), 50);
}

TYPED_TEST(KeyTrack, SeekLandsWhereSteppingDoes) {
    using Key = typename TestFixture::Key;
    const Key keys[] = {{TypeParam(10), 0}, {TypeParam(10), 2}, {TypeParam(50), 4}};
    // The keys last 0 + 2 + 4 = 6 frames, so 7 and 8 lie past the end.
    for (int t = 0; t <= 8; ++t) {
        typename TestFixture::Track stepped, sought;
        stepped.SetKeys(keys, 3);
        sought.SetKeys(keys, 3);
        for (int i = 0; i < t; ++i) stepped.Step();
        // Moves the track off its start, so that a Seek counting from the current place would
        // miss.
        sought.Step();
        sought.Seek(t);
        EXPECT_EQ(int(sought.GetValue()), int(stepped.GetValue())) << t;
        EXPECT_EQ(sought.IsEnd(), stepped.IsEnd()) << t;
        // And it plays on from there alike.
        sought.Step();
        stepped.Step();
        EXPECT_EQ(int(sought.GetValue()), int(stepped.GetValue())) << t;
    }
}

TYPED_TEST(KeyTrack, SeekRestartsALoopAndRestsBeyondTheLastKey) {
    using Key = typename TestFixture::Key;
    // Seek(2) is halfway from 0 to 40; Seek(6) is two frames into the second key, halfway from 40
    // to 0. Both give 20, so the index is checked too.
    const Key keys[] = {{TypeParam(40), 4}, {TypeParam(0), 4}};
    typename TestFixture::Track track;
    track.SetKeys(keys, 2);
    track.Seek(2);
    EXPECT_EQ(int(track.GetValue()), 20);  // from 0 before the first key
    track.Seek(6);
    EXPECT_EQ(track.GetIndex(), 1);
    EXPECT_EQ(int(track.GetValue()), 20);  // from the first key's value down
    track.Seek(1000);
    EXPECT_TRUE(track.IsEnd());
    EXPECT_EQ(int(track.GetValue()), 0);
    track.Seek(0);
    EXPECT_FALSE(track.IsEnd());
    EXPECT_EQ(track.GetIndex(), 0);
    EXPECT_EQ(int(track.GetValue()), 0);
    track.Seek(-3);
    EXPECT_EQ(int(track.GetValue()), 0);
}

TYPED_TEST(KeyTrack, KeyOfZeroFramesTakesItsValueWhenReached) {
    using Key = typename TestFixture::Key;
    // Three frames give 30, 60 and 90. The key of zero frames shows 40 on the next Step, and the
    // loop takes six Steps in all, one more than the 3 + 2 frames.
    const Key keys[] = {
        {TypeParam(0), 0}, {TypeParam(90), 3}, {TypeParam(40), 0}, {TypeParam(40), 2}};
    typename TestFixture::Track track;
    track.SetKeys(keys, 4);
    std::vector<int> values;
    while (!track.IsEnd()) {
        track.Step();
        values.push_back(int(track.GetValue()));
    }
    EXPECT_EQ(values, (std::vector<int>{30, 60, 90, 40, 40, 40}));
}

}  // namespace
