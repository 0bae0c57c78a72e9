// The small utilities against the standard library they stand in for. Each
// benchmark runs both; "ratio" is the library's time over the engine's
// (above 1: the engine's is faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

#include "QelSDK/Auxiliary/QelFastSinCos.h"
#include "QelSDK/Auxiliary/QelRandom.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each iteration times 4096 calls of one function, then 4096 of the other, so the cost of reading
// the clock is spread thin and both meet similar conditions. DoNotOptimize keeps the unused
// results from being compiled away.
template <class Ours, class Bare>
void Compare(benchmark::State& state, Ours ours, Bare bare) {
    constexpr int kCalls = 4096;
    double oursSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(ours(i));
        auto t1 = Clock::now();
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(bare(i));
        auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // If no time was measured for ours, the ratio is 0 instead of a division by zero.
    state.counters["ratio"] = oursSeconds > 0 ? bareSeconds / oursSeconds : 0;
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void FastSinAgainstSinf(benchmark::State& state) {
    // The angles run from 0 to 4.095 radians, a little over half a turn.
    Compare(
        state, [](int i) { return QelSDK::FastSin(static_cast<float>(i) * 0.001f); },
        [](int i) { return std::sin(static_cast<float>(i) * 0.001f); });
}
BENCHMARK(FastSinAgainstSinf);

void RandNextAgainstStdMt19937(benchmark::State& state) {
    // Being static, it can be used in the lambda without a capture. It carries its sequence on
    // between calls of this function, while the engine's generator is seeded again each time.
    static std::mt19937 bare(4357);
    QelSDK::RandSeed(4357);
    Compare(
        state, [](int) { return QelSDK::RandNext(); }, [](int) { return bare(); });
}
BENCHMARK(RandNextAgainstStdMt19937);

}  // namespace

BENCHMARK_MAIN();
