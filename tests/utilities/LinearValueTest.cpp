/*
 * Checks CLinearValue, a value that goes from a start to a target over a number of frames. Course
 * collects a whole run from elapsed 0 to the end for the tables of expected values. The other
 * tests set the fourth initializer, the elapsed frames, to begin anywhere in the course or outside
 * it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "QelSDK/Auxiliary/QelLinearValue.h"

using QelSDK::CLinearValue;

namespace {

template <class T>
std::vector<T> Course(T start, T target, int frames) {
    CLinearValue<T> v{start, target, frames, 0};
    std::vector<T> out;
    // Both ends are sampled, so 3 frames give 4 values.
    for (int i = 0; i <= frames; ++i) {
        out.push_back(v.GetValue());
        v.Step();
    }
    return out;
}

TEST(LinearValue, IntRoundsTowardsTheLowerEndBothWays) {
    EXPECT_EQ(Course(10, 0, 3), (std::vector<int>{10, 6, 3, 0}));
    EXPECT_EQ(Course(0, 10, 3), (std::vector<int>{0, 3, 6, 10}));
    // A quarter of the way is -5 + 2.5 = -2.5 and gives -3, so the rounding is downwards and not
    // towards zero.
    EXPECT_EQ(Course(-5, 5, 4), (std::vector<int>{-5, -3, 0, 2, 5}));
    EXPECT_EQ(Course(5, -5, 4), (std::vector<int>{5, 2, 0, -3, -5}));
}

TEST(LinearValue, IntProductsDoNotOverflow) {
    CLinearValue<int> v{INT_MIN, INT_MAX, 3, 1};
    EXPECT_EQ(v.GetValue(), INT_MIN + 1431655765);  // (2^32 - 1) / 3
    // One frame is left of a million: (2^32 - 1) / 1000000 = 4294.97, cut to 4294 above the lower
    // end.
    CLinearValue<int> w{INT_MAX, INT_MIN, 1000000, 999999};
    EXPECT_EQ(w.GetValue(), INT_MIN + 4294);
}

TEST(LinearValue, FloatIsLinearFromTheLowerEnd) {
    std::vector<float> up = Course(0.0f, 1.0f, 4);
    std::vector<float> down = Course(1.0f, 0.0f, 4);
    const float expectedUp[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (int i = 0; i <= 4; ++i) {
        EXPECT_FLOAT_EQ(up[i], expectedUp[i]);
        EXPECT_FLOAT_EQ(down[i], expectedUp[4 - i]);
    }
}

TEST(LinearValue, EndsAndOutOfCourseElapsed) {
    struct Case {
        int frames;
        int elapsed;
        float expected;
    };
    // start 2, target 8
    const Case cases[] = {{0, 0, 8}, {0, 5, 8}, {0, -3, 8}, {4, 4, 8},
                          {4, 9, 8}, {4, 0, 2}, {4, -1, 2}, {4, 2, 5}};
    for (const Case& c : cases) {
        CLinearValue<float> v{2.0f, 8.0f, c.frames, c.elapsed};
        EXPECT_FLOAT_EQ(v.GetValue(), c.expected) << c.frames << "/" << c.elapsed;
    }
}

TEST(LinearValue, StepStopsAtTheEndAndRetargetingGoesOnFromTheCurrentValue) {
    CLinearValue<int> v{0, 100, 4, 0};
    for (int i = 0; i < 10; ++i) v.Step();
    EXPECT_EQ(v.elapsed, 4);
    CLinearValue<int> still{0, 100, 0, 0};
    still.Step();
    EXPECT_EQ(still.elapsed, 0);

    CLinearValue<int> m{0, 100, 4, 2};  // at 50
    // The new course starts at 50 with elapsed 0; a fifth of the way to 0 is 40.
    m.SetTarget(0, 5);
    EXPECT_EQ(m.start, 50);
    EXPECT_EQ(m.GetValue(), 50);
    m.Step();
    EXPECT_EQ(m.GetValue(), 40);
}

}  // namespace
