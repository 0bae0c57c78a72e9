// The plane transfer on the game's sizes. Transit: the conversions of
// texture loads and video frames, in bytes of source per second; the
// counter `vs_memcpy` is the transfer's rate over memcpy's on the same
// bytes (1 would be the speed of a plain copy). SmoothTransit: the save
// thumbnail, 640 x 480 onto 84 x 63.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "QelSDK/Graphic/QelPlaneTransiter.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceBufferMemory.h"

using namespace QelSDK;

namespace {

void Fill(CSurfaceBufferMemory& s, int w, int h, PIXELFORMAT f) {
    s.Create(w, h, f);
    std::shared_ptr<ISurfaceBufferInfo> info;
    s.Lock(info);
    const std::size_t bytes = static_cast<std::size_t>(info->GetPitch()) * h;
    for (std::size_t i = 0; i < bytes; ++i) info->GetBits()[i] = static_cast<std::uint8_t>(i * 31);
    s.Unlock();
}

// Seconds one memcpy of `bytes` takes, the best of several.
double MemcpySeconds(std::size_t bytes) {
    std::vector<std::uint8_t> a(bytes, 1), b(bytes);
    double best = 1e9;
    for (int i = 0; i < 50; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

void Transit(benchmark::State& state) {
    const auto from = static_cast<PIXELFORMAT>(state.range(0));
    const auto to = static_cast<PIXELFORMAT>(state.range(1));
    const int dw = static_cast<int>(state.range(2)), dh = static_cast<int>(state.range(3));
    CSurfaceBufferMemory src, dst;
    Fill(src, 640, 480, from);
    Fill(dst, dw, dh, to);
    const std::size_t bytes = std::size_t{640} * 480 * GetPixelFormatBits(from) / 8;
    const double copy = MemcpySeconds(bytes);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        CPlaneTransiter::Transit(&dst, nullptr, &src, nullptr);
        benchmark::ClobberMemory();
    }
    const double each =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["vs_memcpy"] = copy / each;
}

void SmoothTransit(benchmark::State& state) {
    CSurfaceBufferMemory screen, thumb;
    Fill(screen, 640, 480, PF_X8R8G8B8);
    Fill(thumb, 84, 63, PF_R8G8B8);
    for (auto _ : state) {
        CPlaneTransiter::SmoothTransit(&thumb, nullptr, &screen, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// Source format, destination format, destination size.
BENCHMARK(Transit)
    ->Args({PF_A8R8G8B8, PF_A8R8G8B8, 640, 480})
    ->Args({PF_R8G8B8, PF_A8R8G8B8, 640, 480})
    ->Args({PF_R8G8B8, PF_X8R8G8B8, 640, 480})
    ->Args({PF_A8R8G8B8, PF_A4R4G4B4, 640, 480})
    ->Args({PF_X8R8G8B8, PF_R5G6B5, 640, 480})
    ->Args({PF_R5G6B5, PF_A8R8G8B8, 640, 480})
    ->Args({PF_P8, PF_A8R8G8B8, 640, 480})
    ->Args({PF_A8R8G8B8, PF_A8R8G8B8, 800, 600})
    ->Args({PF_R8G8B8, PF_A8R8G8B8, 1024, 1024});
BENCHMARK(SmoothTransit)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
