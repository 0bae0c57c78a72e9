/*
 * Keeps one state of 624 words for the whole process. RandNext seeds it if needed, renews all the
 * words in one pass when they are used up, then scrambles and returns the next one; Rand,
 * RandRange and RandOneIn reduce that number with a remainder.
 */
#include "QelSDK/Auxiliary/QelRandom.h"

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {
namespace {

constexpr int kN = 624;
constexpr int kM = 397;
constexpr std::uint32_t kMatrixA = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;

struct State {
    std::uint32_t words[kN];
    // An index above kN means unseeded, kN itself means seeded but used up; RandNext tells the two
    // apart.
    int index = kN + 1;  // never seeded
};

State& TheState() {
    static State state;
    return state;
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t next) {
    std::uint32_t y = (a & kUpperMask) | (b & kLowerMask);
    return next ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
}

void Twist(State& s) {
    int k = 0;
    for (; k < kN - kM; ++k) s.words[k] = Mix(s.words[k], s.words[k + 1], s.words[k + kM]);
    // From word 227 on, the partner at k + 397 wraps round to k - 227, a word already renewed in
    // this pass.
    for (; k < kN - 1; ++k) s.words[k] = Mix(s.words[k], s.words[k + 1], s.words[k + kM - kN]);
    s.words[kN - 1] = Mix(s.words[kN - 1], s.words[0], s.words[kM - 1]);
    s.index = 0;
}

}  // namespace

void RandSeed(std::uint32_t seed) {
    State& s = TheState();
    for (std::uint32_t& word : s.words) {
        word = seed & 0xFFFF0000u;
        seed = seed * 69069u + 1u;
        word |= (seed & 0xFFFF0000u) >> 16;
        seed = seed * 69069u + 1u;
    }
    s.index = kN;
}

std::uint32_t RandNext() {
    State& s = TheState();
    if (s.index > kN) RandSeed(4357);
    if (s.index >= kN) Twist(s);
    std::uint32_t y = s.words[s.index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

unsigned Rand(unsigned n) { return n == 0 ? 0 : RandNext() % n; }

int RandRange(int low, int high) {
    AssertReport(QEL_HERE, low > high, SJIS("引数の指定が反対です %d <= %d"), low, high);
    // The distance in unsigned arithmetic cannot overflow, whatever the ends.
    std::uint32_t ulow = static_cast<std::uint32_t>(low);
    std::uint32_t uhigh = static_cast<std::uint32_t>(high);
    // For -5 and 5 the length is 10, and the unsigned sum below wraps back to a number from -5 to
    // 4.
    std::uint32_t length = low <= high ? uhigh - ulow : ulow - uhigh;
    if (length == 0) return low;
    return static_cast<int>(ulow + RandNext() % length);
}

bool RandOneIn(unsigned n) { return n == 0 || RandNext() % n == 0; }

}  // namespace QelSDK
