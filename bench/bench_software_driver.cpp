// The software driver on the typical adventure frame of bench_d3d9_frame
// (a 640 x 480 background, two blended 400 x 480 stand pictures, a blended
// message window and 80 blended glyph quads, through the render device,
// presented into the window), timed as processor time of the whole process.
// Counters:
//   ms_per_frame   the software driver's frame, on this one core;
//   vs_d3d9        its time over the same frame on the Direct3D 9 driver
//                  over llvmpipe, processor time of all its threads (goal:
//                  at most 2);
//   vs_portable    generated pixel routines over the portable program (the
//                  portable run refuses executable memory, as a hardened
//                  kernel does; below 1 is faster);
//   ns_per_pixel   time per drawn (blended) pixel;
//   vs_bandwidth   the frame's time over a copy of the bytes its pixels read
//                  and write (texel, old and new target): 1 would be the
//                  memory-bandwidth bound.
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "AdventureFrame.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelTextuerTemporary.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"
#include "platform/system/ExecutableMemory.h"
#include "platform/system/Module.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

using namespace QelSDK;

namespace {

using bench::FramePlacements;
using bench::kPictures;
using bench::Picture;
using bench::Placement;

// Processor time of the process: every thread's, llvmpipe's too.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

class RefuseMemory : public platform::IExecutableMemory {
public:
    void* Map(std::size_t) override { return nullptr; }
    bool Seal(void*, std::size_t) override { return false; }
    void Unmap(void*, std::size_t) override {}
};

platform::WindowHandle MakeWindow(const std::string& name) {
    platform::WNDCLASSEX wc;
    wc.procedure = &platform::DefWindowProc;
    wc.className = name;
    platform::RegisterClassEx(wc);
    return platform::CreateWindowEx(wc.className, "bench", platform::WS_OVERLAPPEDWINDOW, 0, 0, 640,
                                    480, nullptr);
}

// One driver with its window, device and pictures.
class Scene {
public:
    Scene(const std::string& name, bool direct3d9) : hwnd_(MakeWindow(name)) {
        if (!hwnd_) return;
        if (direct3d9) {
            driver_ = std::make_shared<CVideoCardDriverD3D9>(hwnd_);
        } else {
            soft_ = std::make_shared<CVideoCardDriverFS>(hwnd_);
            driver_ = soft_;
        }
        gl_ = direct3d9;
        RENDERDEVICEPARAM param;
        param.screenMode = kScreenModeWindow;
        param.verticalSync = false;
        if (device_.Create(driver_, &param) != 0) return;
        for (const Picture& p : kPictures) {
            textures_.push_back(std::make_unique<CTextuerTemporary>());
            textures_.back()->Create(p.width, p.height, PF_A8R8G8B8);
            bench::FillTexture(*textures_.back(), p.color);
        }
        ready_ = true;
    }
    ~Scene() {
        textures_.clear();
        if (hwnd_) platform::DestroyWindow(hwnd_);
    }
    bool Ready() const { return ready_; }
    CVideoCardDriverFS* Software() const { return soft_.get(); }

    void Draw() {
        const COLOR32 black(0, 0, 0, 0);
        device_.RenderBegin();
        driver_->ClearTarget(&black, nullptr, 0);
        driver_->ClearDepth(1.0f, nullptr, 0);
        device_.SetBlendMode(0);
        for (const Placement& p : placements_)
            device_.DrawTexture({p.x, p.y}, *textures_[static_cast<std::size_t>(p.picture)],
                                p.source, {0, 0}, kPictures[p.picture].alpha);
        device_.Flip();
        if (gl_) glFinish();
    }
    // Processor seconds per frame over `frames` frames (after one to warm).
    double Time(int frames) {
        Draw();
        const double start = CpuSeconds();
        for (int i = 0; i < frames; ++i) Draw();
        return (CpuSeconds() - start) / frames;
    }
    double Pixels() const {
        double n = 0;
        for (const Placement& p : placements_)
            n += double(p.source.right - p.source.left) * (p.source.bottom - p.source.top);
        return n;
    }

private:
    platform::WindowHandle hwnd_;
    std::shared_ptr<IVideoCardDriver> driver_;
    std::shared_ptr<CVideoCardDriverFS> soft_;
    CRenderDevice device_;
    std::vector<std::unique_ptr<CTextuerTemporary>> textures_;
    std::vector<Placement> placements_ = FramePlacements();
    bool gl_ = false;
    bool ready_ = false;
};

double CopySeconds(std::size_t bytes) {
    std::vector<std::uint8_t> a(bytes, 1), b(bytes);
    double best = 1e9;
    for (int i = 0; i < 10; ++i) {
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

void AdventureFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::RegisterDirect3D9Module();
    platform::RegisterBuiltinModule(
        "D3D9.dll", {{"Direct3DCreate9", reinterpret_cast<void*>(&platform::Direct3DCreate9)}});
    double direct3d9 = 0;
    {
        Scene gl("BenchSoftD3D9", true);
        if (gl.Ready()) direct3d9 = gl.Time(20);
    }
    double portable = 0;
    {
        RefuseMemory refuse;
        platform::SetExecutableMemory(&refuse);
        {
            Scene slow("BenchSoftPortable", false);
            if (slow.Ready()) portable = slow.Time(10);
        }
        platform::SetExecutableMemory(nullptr);
    }
    Scene soft("BenchSoft", false);
    if (!soft.Ready()) {
        state.SkipWithError("no software device");
        return;
    }
    soft.Draw();
    const double start = CpuSeconds();
    for (auto _ : state) soft.Draw();
    const double each = (CpuSeconds() - start) / static_cast<double>(state.iterations());
    const double pixels = soft.Pixels();
    // A copy reads one byte and writes one: half the 12 bytes per pixel.
    const double bound = CopySeconds(static_cast<std::size_t>(pixels * 6));
    state.counters["ms_per_frame"] = each * 1e3;
    state.counters["vs_d3d9"] = direct3d9 > 0 ? each / direct3d9 : 0;
    state.counters["vs_portable"] = portable > 0 ? each / portable : 0;
    state.counters["ns_per_pixel"] = each * 1e9 / pixels;
    state.counters["vs_bandwidth"] = each / bound;
    state.counters["routines"] = soft.Software()->GetGeneratedRoutineCount();
}
BENCHMARK(AdventureFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
