// The plane transfer on the game's sizes. Transit: the conversions of
// texture loads and video frames, in bytes of source per second; the
// counter `vs_memcpy` is memcpy's time over the transfer's, memcpy copying
// the larger of the two pictures (1 would be the speed of a plain copy);
// into a texture's corner, memcpy copies the rows into that layout.
// The goals: 0.8 for a copy within one format, 0.5 for a conversion
// between the 32-bit and the 16-bit formats. SmoothTransit: the save
// thumbnail, 640 x 480 onto 84 x 63.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

// Page-aligned bytes, so that memcpy is measured at its best and the same
// in every run (its speed depends on where the two blocks lie).
struct PageBlock {
    explicit PageBlock(std::size_t bytes)
        : p(static_cast<std::uint8_t*>(std::aligned_alloc(4096, (bytes + 4095) / 4096 * 4096))) {
        std::memset(p, 1, bytes);
    }
    ~PageBlock() { std::free(p); }
    PageBlock(const PageBlock&) = delete;
    PageBlock& operator=(const PageBlock&) = delete;
    std::uint8_t* data() const { return p; }
    std::uint8_t* p;
};

// The plain copy a transfer is measured against: `rows` rows of
// `rowBytes` each into rows `pitch` bytes apart (one block when the pitch
// is the row length).
struct PlainCopy {
    PlainCopy(std::size_t rowBytes, std::size_t rows, std::size_t pitch)
        : rowBytes(rowBytes), rows(rows), pitch(pitch), from(rowBytes * rows), to(pitch * rows) {}
    void Run() const {
        if (pitch == rowBytes) {
            std::memcpy(to.data(), from.data(), rowBytes * rows);
        } else {
            for (std::size_t r = 0; r < rows; ++r) {
                std::memcpy(to.data() + r * pitch, from.data() + r * rowBytes, rowBytes);
            }
        }
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    std::size_t rowBytes, rows, pitch;
    PageBlock from, to;
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void Transit(benchmark::State& state) {
    const auto from = static_cast<PIXELFORMAT>(state.range(0));
    const auto to = static_cast<PIXELFORMAT>(state.range(1));
    const int dw = static_cast<int>(state.range(2)), dh = static_cast<int>(state.range(3));
    CSurfaceBufferMemory src, dst;
    Fill(src, 640, 480, from);
    Fill(dst, dw, dh, to);
    const std::size_t bytes = std::size_t{640} * 480 * GetPixelFormatBits(from) / 8;
    // The copy of the larger picture: a conversion that widens writes more
    // than it reads.
    const bool intoCorner = state.range(4) != 0;  // the picture into a larger texture
    const RECT corner{0, 0, 640, 480};
    const RECT* dstRect = intoCorner ? &corner : nullptr;
    const std::size_t written =
        intoCorner ? std::size_t{640} * 480 * GetPixelFormatBits(to) / 8
                   : static_cast<std::size_t>(dw) * dh * GetPixelFormatBits(to) / 8;
    const std::size_t largerBits = std::max(GetPixelFormatBits(from), GetPixelFormatBits(to));
    const PlainCopy plain =
        intoCorner
            ? PlainCopy(640 * largerBits / 8, 480, static_cast<std::size_t>(dw) * largerBits / 8)
            : PlainCopy(std::max(bytes, written), 1, std::max(bytes, written));
    // Both run in every iteration, so that the load of the machine weighs
    // on them alike.
    double ours = 0, copy = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        CPlaneTransiter::Transit(&dst, dstRect, &src, nullptr);
        benchmark::ClobberMemory();
        const auto t1 = std::chrono::steady_clock::now();
        plain.Run();
        const auto t2 = std::chrono::steady_clock::now();
        ours += Seconds(t1 - t0);
        copy += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["vs_memcpy"] = copy / ours;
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

// Source format, destination format, destination size, and 1 where the
// picture goes into the top-left corner of the destination (a texture
// larger than the picture) rather than stretched over it.
BENCHMARK(Transit)
    ->UseManualTime()
    ->Args({PF_A8R8G8B8, PF_A8R8G8B8, 640, 480, 0})
    ->Args({PF_A8R8G8B8, PF_A8R8G8B8, 1024, 512, 1})
    ->Args({PF_R8G8B8, PF_A8R8G8B8, 640, 480, 0})
    ->Args({PF_R8G8B8, PF_X8R8G8B8, 640, 480, 0})
    ->Args({PF_A8R8G8B8, PF_A4R4G4B4, 640, 480, 0})
    ->Args({PF_A8R8G8B8, PF_A1R5G5B5, 640, 480, 0})
    ->Args({PF_X8R8G8B8, PF_R5G6B5, 640, 480, 0})
    ->Args({PF_X8R8G8B8, PF_X1R5G5B5, 1024, 512, 1})
    ->Args({PF_R5G6B5, PF_A8R8G8B8, 640, 480, 0})
    ->Args({PF_A4R4G4B4, PF_A8R8G8B8, 640, 480, 0})
    ->Args({PF_A1R5G5B5, PF_X8R8G8B8, 640, 480, 0})
    ->Args({PF_P8, PF_A8R8G8B8, 640, 480, 0})
    ->Args({PF_A8R8G8B8, PF_A8R8G8B8, 800, 600, 0})
    ->Args({PF_R8G8B8, PF_A8R8G8B8, 1024, 1024, 0});
BENCHMARK(SmoothTransit)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
