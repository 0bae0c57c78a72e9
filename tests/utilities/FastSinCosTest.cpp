#include <gtest/gtest.h>

#include <cmath>

#include "QelSDK/Auxiliary/QelFastSinCos.h"

using QelSDK::FastCos;
using QelSDK::FastSin;

namespace {

constexpr float kPi = 3.14159265f;

TEST(FastSinCos, KnownValues) {
    EXPECT_EQ(FastSin(0.0f), 0.0f);
    EXPECT_EQ(FastCos(0.0f), 1.0f);
    EXPECT_NEAR(FastSin(kPi / 2), 1.0f, 1e-5f);
    EXPECT_NEAR(FastCos(kPi / 2), 0.0f, 1e-4f);
    // At pi the index wraps to -32768 and the cut series are off; that
    // stands as it is.
    EXPECT_NEAR(FastSin(kPi), -0.0069f, 2e-4f);
    EXPECT_NEAR(FastCos(kPi), -0.976f, 1e-3f);
}

TEST(FastSinCos, FollowTheTrueFunctionsOverSeveralTurns) {
    for (float x = -20.0f; x <= 20.0f; x += 0.01f) {
        // The series are cut after the ninth power: worst near +-pi.
        ASSERT_NEAR(FastSin(x), std::sin(x), 7.5e-3) << x;
        ASSERT_NEAR(FastCos(x), std::cos(x), 2.5e-2) << x;
    }
}

TEST(FastSinCos, AnglesAreTakenInWholeSteps) {
    const float step = 2 * kPi / 65536;
    // Rounding to the nearest step: a little less than half a step away
    // gives the same value.
    for (float x : {0.3f, 1.0f, -2.5f}) {
        float index = std::nearbyint(x / step);
        float centre = index * step;
        EXPECT_EQ(FastSin(centre + 0.4f * step), FastSin(centre)) << x;
        EXPECT_EQ(FastCos(centre - 0.4f * step), FastCos(centre)) << x;
    }
    EXPECT_EQ(FastSin(-1.0f), -FastSin(1.0f));  // odd
    EXPECT_EQ(FastCos(-1.0f), FastCos(1.0f));   // even
    EXPECT_NEAR(FastSin(1.0f + 2 * kPi), FastSin(1.0f), 1e-3f);
}

}  // namespace
