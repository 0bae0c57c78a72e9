// The software driver on a typical adventure frame (640 x 480): a full
// background picture, two blended character pictures, a blended message
// window and 120 blended glyphs. Counters:
//   ms_per_frame    the frame's time on this core;
//   vs_portable     generated routines' time over the portable program's
//                   (below 1 is faster; the portable run refuses executable
//                   memory, as a hardened kernel would);
//   ns_per_pixel    time per drawn pixel;
//   vs_bandwidth    the frame's time over a copy of the bytes it reads and
//                   writes (texel, target and, when blending, the target's
//                   old value): the memory-bandwidth bound is 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "QelSDK/Graphic/DazeZivozad/QelTextuerBufferFS.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "platform/system/ExecutableMemory.h"
#include "platform/window/DisplaySettings.h"

using namespace QelSDK;

namespace {

class NoDisplay : public platform::IDisplaySettings {
public:
    bool Enum(std::uint32_t, platform::DEVMODEA*) override { return false; }
    long Change(platform::WindowHandle, const platform::DEVMODEA*, std::uint32_t) override {
        return platform::DISP_CHANGE_FAILED;
    }
    int RefreshRate() override { return 60; }
};

class RefuseMemory : public platform::IExecutableMemory {
public:
    void* Map(std::size_t) override { return nullptr; }
    bool Seal(void*, std::size_t) override { return false; }
    void Unmap(void*, std::size_t) override {}
};

std::unique_ptr<CTextuerBufferFS> MakeTexture(int w, int h, std::uint8_t alpha) {
    auto texture = std::make_unique<CTextuerBufferFS>();
    texture->Create(w, h, PF_A8R8G8B8, false, 1);
    std::shared_ptr<ISurfaceBufferInfo> info;
    CSurfaceBufferLock lock(texture->GetSurface(0).get(), info);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = info->GetLine(static_cast<std::uint32_t>(y));
        for (int x = 0; x < w; ++x) {
            row[4 * x] = static_cast<std::uint8_t>(x * 3);
            row[4 * x + 1] = static_cast<std::uint8_t>(y * 5);
            row[4 * x + 2] = static_cast<std::uint8_t>(x ^ y);
            row[4 * x + 3] = alpha != 0 ? alpha : static_cast<std::uint8_t>((x * y) & 0xFF);
        }
    }
    return texture;
}

struct Frame {
    NoDisplay display;
    CVideoCardDriverFS driver{1};
    std::unique_ptr<CTextuerBufferFS> background = MakeTexture(640, 480, 255);
    std::unique_ptr<CTextuerBufferFS> character = MakeTexture(320, 460, 0);
    std::unique_ptr<CTextuerBufferFS> glyphs = MakeTexture(256, 256, 0);
    double pixels = 0;   // pixels drawn per frame
    double bytes = 0;    // bytes read and written per frame

    Frame() {
        platform::SetDisplaySettings(&display);
        driver.Initialize();
        driver.ResetDevice(640, 480, 2, 60, 0, false, false);
        const VIEWPORT vp(0, 0, 640, 480);
        driver.SetViewport(&vp);
    }
    ~Frame() { platform::SetDisplaySettings(nullptr); }

    void Quad(ITextuerBuffer* t, float x, float y, int w, int h, bool blend) {
        const COLOR32 white(255, 255, 255, 255);
        driver.DrawTextuer2D({x, y}, t, RECT{0, 0, w, h}, {0, 0}, &white, &white, &white, &white);
        pixels += double(w) * h;
        bytes += double(w) * h * (blend ? 12 : 8);
    }

    void Draw() {
        pixels = bytes = 0;
        const COLOR32 black(0, 0, 0, 255);
        driver.BeginScene();
        driver.ClearTarget(&black, nullptr, 0);
        driver.SetAlphaBlendEnable(false);
        driver.SetColorOp(0, TEXTUREOP_MODULATE);
        driver.SetAlphaOp(0, TEXTUREOP_MODULATE);
        driver.SetAddressU(0, TEXTUREADDRESS_CLAMP);
        driver.SetAddressV(0, TEXTUREADDRESS_CLAMP);
        Quad(background.get(), 0, 0, 640, 480, false);
        driver.SetAlphaBlendEnable(true);
        driver.SetSrcBlend(BLENDMODE_SRCALPHA);
        driver.SetDestBlend(BLENDMODE_INVSRCALPHA);
        Quad(character.get(), 40, 20, 320, 460, true);
        Quad(character.get(), 300, 20, 320, 460, true);
        const COLOR32 window(40, 20, 20, 160);
        driver.DrawRect2D(RECTF{10, 330, 630, 470}, {1, 1}, 0.0f, {0, 0, 1}, {0, 0}, &window,
                          &window, &window, &window);
        pixels += 620.0 * 140;
        bytes += 620.0 * 140 * 8;
        for (int i = 0; i < 120; ++i) {
            Quad(glyphs.get(), 30.0f + (i % 24) * 24.0f, 345.0f + (i / 24) * 24.0f, 24, 24, true);
        }
        driver.EndScene();
    }
};

double CpuSeconds();

double CopySeconds(std::size_t bytes) {
    std::vector<std::uint8_t> a(bytes, 1), b(bytes);
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
        const double t0 = CpuSeconds();
        for (int k = 0; k < 10; ++k) {
            std::memcpy(b.data(), a.data(), bytes);
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
        }
        best = std::min(best, (CpuSeconds() - t0) / 10);
    }
    return best;
}

// Processor time of this (single-threaded) process, so that other work on
// the machine does not count.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double FrameSeconds(Frame& frame, int frames) {
    frame.Draw();  // routines made, caches warm
    const double t0 = CpuSeconds();
    for (int i = 0; i < frames; ++i) frame.Draw();
    return (CpuSeconds() - t0) / frames;
}

void AdventureFrame(benchmark::State& state) {
    double portable = 0;
    {
        RefuseMemory refuse;
        platform::SetExecutableMemory(&refuse);
        Frame slow;
        portable = FrameSeconds(slow, 10);
        platform::SetExecutableMemory(nullptr);
    }
    Frame frame;
    frame.Draw();
    const double start = CpuSeconds();
    for (auto _ : state) {
        frame.Draw();
        benchmark::ClobberMemory();
    }
    const double each = (CpuSeconds() - start) / static_cast<double>(state.iterations());
    // The copy of half the bytes: a copy reads one byte and writes one.
    const double bound = CopySeconds(static_cast<std::size_t>(frame.bytes / 2));
    state.counters["ms_per_frame"] = each * 1e3;
    state.counters["vs_portable"] = each / portable;
    state.counters["ns_per_pixel"] = each * 1e9 / frame.pixels;
    state.counters["vs_bandwidth"] = each / bound;
    state.counters["generated"] = frame.driver.GetGeneratedRoutineCount();
}
BENCHMARK(AdventureFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
