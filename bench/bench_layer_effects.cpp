// Layer effects at their busiest frames through the render device, on the
// software driver and on the Direct3D 9 driver (GL-backed, llvmpipe under
// the offscreen video driver), over the demo's effect pictures written to
// a scratch folder. Each iteration makes the effect, brings it to the
// frame before its busiest (untimed), then times one Update and one Draw
// (a cleared, presented frame). Counters:
//   ms_per_frame     the effect's Update and frame;
//   vs_fullscreen    that time over one full-screen 640 x 480 textured
//                    draw's frame on the same driver (1 is as fast);
//   update_us        one Update alone, averaged over the replay to the
//                    busiest frame (a restore replays them so).
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../tools/DemoEffectPictures.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelCamera.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelTextuerImage.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"
#include "platform/system/Module.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;
using Clock = std::chrono::steady_clock;

namespace {

// A scratch folder with the demo's effect pictures, the current folder
// while the benchmarks run.
bool EnterPictureFolder() {
    static const bool ready = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::SetMessageBoxHook([](const std::string&, const std::string&, unsigned flags) {
            return platform::MessageBoxDefaultAnswer(flags);
        });
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench-effects-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return false;
        std::filesystem::current_path(pattern);
        static std::string folder = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        SetImageFileFactory(std::make_shared<CImageFileFactory>());
        // The pictures the measured effects load.
        for (const char* prefix :
             {"adv/effect/kiri/", "adv/effect/004/", "adv/effect/005/", "adv/effect/015/",
              "adv/effect/024/", "adv/effect/028/", "adv/effect/034/", "adv/effect/038/",
              "adv/effect/044/", "adv/effect/052/", "adv/effect/青", "adv/effect/黄",
              "adv/effect/汎用", "adv/effect/054/", "adv/effect/058/", "adv/effect/061/",
              "adv/effect/071/"})
            if (demo::SaveEffectPictures(prefix) != 0) return false;
        // 058 at its most: an opaque 640 x 480 character gives all 80 x 60
        // pieces (the demo's figure stands on a transparent surround).
        const demo::EffectPicture opaque{"adv/effect/058/chara.png", [] {
                                             demo::Canvas c(640, 480);
                                             for (int y = 0; y < 480; ++y)
                                                 for (int x = 0; x < 640; ++x)
                                                     c.Set(x, y, {200, 120, 80, 255});
                                             return c;
                                         }};
        if (demo::SaveEffectPicture(opaque) != 0) return false;
        return demo::SaveBallMasks() == 0;
    }();
    return ready;
}

struct Case {
    int effect;
    std::vector<int> arguments;
    int busiest;            // the update count of the busiest frame
    const char* what = "";  // told apart in the label
};

const Case kCases[] = {
    {2, {}, 20},
    {3, {0}, 20},
    {4, {}, 10},
    {5, {}, 50},
    {6, {0, 0, 640, 480, 0, 100, -100, 0, 0, 2, 40, 120, 20, 10}, 70},
    {15, {1, -20, 500, 660, 480, 0, 1, 250, 290, -2000, 2000, 1000, 2500, 5, 600, 15, 16}, 200},
    {24, {}, 55},     // all four bands spinning
    {28, {}, 26},     // most of its layers and the mesh at once
    {34, {1}, 40},    // about 3000 streaks
    {38, {1}, 200},   // hundreds of placed balls
    {44, {0, 0}, 50}, // four spark systems
    {52, {3}, 52},    // all six spark systems drawn, the most sparks alive
    {54, {}, 200},    // eyes, two rings, three sparks, glow and the blue light
    {58, {}, 150, "4800 pieces"},  // dissolving (an opaque 640 x 480 picture)
    {61, {0}, 300, "preset 0"},    // 061's shower, as 071's presets
    {61, {12}, 300, "preset 12"},
    // Upward streaks never leave: about 6400 after 300 updates at 20 a
    // frame, and the 20,000 cap at 100 a frame.
    {62, {0, 0, 640, 480, 0, 0, 2000, 4000, 0, 1, 1, 20, 0, 180, 20}, 300, "rate 20"},
    {62, {0, 0, 640, 480, 0, 0, 2000, 4000, 0, 1, 1, 20, 0, 180, 100}, 200, "rate 100"},
    {71, {0}, 300},   // about 100 snowflakes in flight
    {71, {12}, 300},  // large, fast drops
};

struct Stage {
    platform::WindowHandle window = 0;
    std::shared_ptr<IVideoCardDriver> driver;
    std::unique_ptr<CRenderDevice> device;
    CCamera camera;
    bool gl = false;

    bool Open(bool direct3d9) {
        gl = direct3d9;
        platform::WNDCLASSEX wc;
        wc.procedure = &platform::DefWindowProc;
        wc.className = direct3d9 ? "BenchEffectsGL" : "BenchEffectsSoft";
        platform::RegisterClassEx(wc);
        window = platform::CreateWindowEx(wc.className, "bench", platform::WS_OVERLAPPEDWINDOW, 0,
                                          0, 640, 480, nullptr);
        if (!window) return false;
        if (direct3d9) {
            platform::RegisterDirect3D9Module();
            platform::RegisterBuiltinModule(
                "D3D9.dll",
                {{"Direct3DCreate9", reinterpret_cast<void*>(&platform::Direct3DCreate9)}});
            driver = std::make_shared<CVideoCardDriverD3D9>(window);
        } else {
            driver = std::make_shared<CVideoCardDriverFS>(window);
        }
        device = std::make_unique<CRenderDevice>();
        RENDERDEVICEPARAM param;
        param.screenMode = kScreenModeWindow;
        param.verticalSync = false;
        if (device->Create(driver, &param) != 0) return false;
        camera.Set2D(640, 480, 1, 1000);
        return true;
    }
    ~Stage() {
        device.reset();
        driver.reset();
        if (window) platform::DestroyWindow(window);
    }
    // One presented frame of `draw`.
    template <class Draw>
    void Frame(Draw draw) {
        const COLOR32 black(0, 0, 0, 0);
        device->RenderBegin();
        driver->ClearTarget(&black, nullptr, 0);
        device->SetCamera(camera);
        device->SetBlendMode(0);
        draw(*device);
        device->Flip();
        if (gl) glFinish();
    }
};

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_LayerEffect(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const bool direct3d9 = state.range(1) != 0;
    if (!EnterPictureFolder()) {
        state.SkipWithError("no picture folder");
        return;
    }
    Stage stage;
    if (!stage.Open(direct3d9)) {
        state.SkipWithError("no device");
        return;
    }
    CTextuerImage full;
    if (demo::SaveEffectPictures("adv/event/01/") != 0 ||
        full.Load("adv\\event\\01\\01_012_02.bmp") != 0) {
        state.SkipWithError("no full-screen picture");
        return;
    }
    CDataTag args;
    for (int a : c.arguments) args.AddInt(a);
    double effectTime = 0, fullTime = 0, updateTime = 0;
    long updates = 0;
    for (auto _ : state) {
        RandSeed(5);
        std::shared_ptr<CLayerDrawEffectBase> effect = LayerEffect::MakeEffect(c.effect, args);
        if (!effect) {
            state.SkipWithError("effect not made");
            return;
        }
        auto replay = Clock::now();
        for (int i = 1; i < c.busiest; ++i) effect->Update();
        auto start = Clock::now();
        effect->Update();
        stage.Frame([&](CRenderDevice& d) { effect->Draw(d); });
        auto middle = Clock::now();
        stage.Frame([&](CRenderDevice& d) {
            d.DrawTexture({0, 0}, full, RECT{0, 0, 640, 480}, {0, 0}, 255);
        });
        auto end = Clock::now();
        updateTime += Seconds(replay, start);
        updates += c.busiest - 1;
        effectTime += Seconds(start, middle);
        fullTime += Seconds(middle, end);
        state.SetIterationTime(Seconds(start, middle));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = effectTime * 1000.0 / n;
    state.counters["vs_fullscreen"] = fullTime > 0 ? effectTime / fullTime : 0;
    state.counters["update_us"] = updates > 0 ? updateTime * 1e6 / static_cast<double>(updates) : 0;
    state.SetLabel("effect " + std::to_string(c.effect) + (*c.what ? " " : "") + c.what +
                   (direct3d9 ? " on Direct3D 9" : " on software"));
}

void Cases(benchmark::internal::Benchmark* b) {
    for (int driver : {0, 1})
        for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i) b->Args({i, driver});
}
BENCHMARK(BM_LayerEffect)->Apply(Cases)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
