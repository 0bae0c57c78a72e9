#pragma once
// The process-wide random numbers: one Mersenne Twister (MT19937) with the
// seeding of its 1998 reference implementation. Main thread only.

#include <cstdint>

namespace QelSDK {

// Seeds the generator.
void RandSeed(std::uint32_t seed);

// The next 32-bit number; seeds with 4357 first when never seeded.
std::uint32_t RandNext();

// A number from 0 to n - 1; 0 (and nothing drawn) when n is 0.
unsigned Rand(unsigned n);

// A number from low up to high - 1; low when they are equal. Asserts when
// low > high, and then answers a number from low upwards.
int RandRange(int low, int high);

// True with probability 1 / n; always true (nothing drawn) when n is 0.
bool RandOneIn(unsigned n);

}  // namespace QelSDK
