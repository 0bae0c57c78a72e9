#include "QelSDK/Auxiliary/QelFastSinCos.h"

#include <bit>
#include <cstdint>

namespace QelSDK {
namespace {

constexpr float kIndexPerRadian = 10430.378f;     // 65536 / 2pi
constexpr float kRadianPerIndex = 9.5873802e-5f;  // 2pi / 65536
constexpr float kRoundingBias = 12582912.0f;      // 1.5 * 2^23

// The angle reduced through its 16-bit index, in [-pi, pi). Adding 1.5 * 2^23
// leaves the rounded integer (ties to even) in the low mantissa bits.
long double ReducedAngle(float x) {
    float biased = x * kIndexPerRadian;
    biased += kRoundingBias;
    std::uint32_t steps =
        std::bit_cast<std::uint32_t>(biased) - std::bit_cast<std::uint32_t>(kRoundingBias);
    auto index = static_cast<std::int16_t>(static_cast<std::uint16_t>(steps));
    return static_cast<long double>(index) * kRadianPerIndex;
}

}  // namespace

float FastSin(float x) {
    long double a = ReducedAngle(x);
    long double a2 = a * a;
    long double a3 = a2 * a;
    long double a5 = a3 * a2;
    long double a7 = a5 * a2;
    long double a9 = a7 * a2;
    long double sum = a - a3 * (1.0f / 6.0f) + a5 * (1.0f / 120.0f) - a7 * (1.0f / 5040.0f) +
                      a9 * (1.0f / 362880.0f);
    return static_cast<float>(sum);
}

float FastCos(float x) {
    long double a = ReducedAngle(x);
    long double a2 = a * a;
    long double a4 = a2 * a2;
    long double a6 = a4 * a2;
    long double a8 = a6 * a2;
    long double sum =
        1.0L - a2 * 0.5f + a4 * (1.0f / 24.0f) - a6 * (1.0f / 720.0f) + a8 * (1.0f / 40320.0f);
    return static_cast<float>(sum);
}

}  // namespace QelSDK
