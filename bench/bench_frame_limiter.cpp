// The frame limiter's pacing: a loop with no work of its own, paced at 60
// frames per second. "cpu_share" is the processor time the waiting thread
// used over the wall time it waited; the limiter sleeps, so it stays near 0.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "QelSDK/FrameWork/Windows/QelFrameRateLimiter.h"

namespace {

double ThreadCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void PacedFrames(benchmark::State& state) {
    QelSDK::CFrameRateLimiter limiter;
    double cpu = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        double before = ThreadCpuSeconds();
        limiter.Wait();
        cpu += ThreadCpuSeconds() - before;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0;
    state.counters["late"] = limiter.IsLate() ? 1 : 0;
}
BENCHMARK(PacedFrames)->Iterations(60)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
