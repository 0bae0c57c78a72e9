// A full adventure frame through the scene picture on the software driver:
// a 640 x 480 background, two 400 x 480 stand pictures (eye and mouth
// cells), a colour layer in the middle of a wipe, all drawn into the
// TV-noise effect's texture and shown through its mesh. Counters:
//   ms_per_frame  the picture part's frame (update and draw), processor time;
//   vs_bare       that frame over the bare DrawTexture calls of the same
//                 pictures on the same driver: what the layers themselves
//                 cost (placement, wipe mesh, render target, noise mesh).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../tests/common/ImageFixtures.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelTextuerImage.h"
#include "platform/system/Directory.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "scene/adv/CSceneAdvPicture.h"

using namespace QelSDK;

namespace {

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void WriteBmp(const std::string& path, int width, int height) {
    qeltest::image::BmpRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    const qeltest::image::Bytes bytes = qeltest::image::MakeBmp(recipe);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A game folder of its own with the frame's pictures.
std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-layers-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    platform::SetCurrentDirectory(pattern);
    WriteBmp("adv/bg/bg0000100.bmp", 640, 480);
    WriteBmp("std/02sora/s.bmp", 512, 512);
    WriteText("std/02sora/s02000001.txt",
              "#filename \"s.bmp\"\n#std 0, 0, 400, 480\n#eye 0, 160, 100, 220, 120\n"
              "#eye 1, 400, 0, 460, 20\n#eye 2, 400, 20, 460, 40\n#eyepos 160, 100\n"
              "#voice 0, 180, 160, 210, 180\n#voice 1, 400, 40, 430, 60\n"
              "#voice 2, 430, 40, 460, 60\n#voicepos 180, 160\n#offset 200, 480\n");
    WriteText("system/OffsetList.txt", "#o \"0900XXX1\", 0, 0\n");
    return pattern;
}

platform::WindowHandle MakeWindow() {
    platform::WNDCLASSEX wc;
    wc.procedure = &platform::DefWindowProc;
    wc.className = "BenchLayers";
    platform::RegisterClassEx(wc);
    return platform::CreateWindowEx(wc.className, "bench", platform::WS_OVERLAPPEDWINDOW, 0, 0, 640,
                                    480, nullptr);
}

void AdventureLayers(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string folder = MakeFolder();
    SetImageFileFactory(std::make_shared<CImageFileFactory>());
    platform::WindowHandle hwnd = MakeWindow();
    auto driver = std::make_shared<CVideoCardDriverFS>(hwnd);
    {
        CRenderDevice device;
        RENDERDEVICEPARAM param;
        param.screenMode = kScreenModeWindow;
        param.verticalSync = false;
        if (!hwnd || device.Create(driver, &param) != 0) {
            state.SkipWithError("no software device");
            return;
        }
        CSceneAdvPicture picture;
        picture.GetCamera().Reset();
        picture.GetLayer(20).LoadBG("adv\\bg\\bg0000100.bmp");
        for (int n : {10, 11}) {
            picture.GetLayer(n).LoadStand("std\\02sora\\s02000001.txt");
            picture.GetLayer(n).SetPosition(n == 10 ? 160.0f : 480.0f, 0, 0);
        }
        picture.GetLayer(5).CreateColor(640, 480, 0, 0, 0);
        picture.GetLayer(5).SetAlpha(128, 0);
        picture.StartTVNoise();
        picture.GetTVNoise().SetShake(4, 0);

        auto frame = [&] {
            // The wipe stays halfway: a new one each frame.
            picture.GetLayer(5).StartEraseFade(2, 2);
            picture.UpdateFrame();
            picture.UpdateScreenEffect();
            device.RenderBegin();
            const COLOR32 black(0, 0, 0, 0);
            driver->ClearTarget(&black, nullptr, 0);
            picture.DrawScene(device, 0);
            device.Flip();
        };
        CTextuerImage bg, stand;
        bg.Load("adv\\bg\\bg0000100.bmp");
        stand.Load("std\\02sora\\s.bmp");
        auto bare = [&] {
            device.RenderBegin();
            const COLOR32 black(0, 0, 0, 0);
            driver->ClearTarget(&black, nullptr, 0);
            device.DrawTexture({0, 0}, bg, RECT{0, 0, 640, 480}, {0, 0}, 255);
            device.DrawTexture({0, 0}, stand, RECT{0, 0, 400, 480}, {0, 0}, 255);
            device.DrawTexture({240, 0}, stand, RECT{0, 0, 400, 480}, {0, 0}, 255);
            device.DrawTexture({0, 0}, bg, RECT{0, 0, 640, 480}, {0, 0}, 128);
            device.DrawTexture({0, 0}, bg, RECT{0, 0, 640, 480}, {0, 0}, 255);
            device.Flip();
        };
        bare();
        const double bareStart = CpuSeconds();
        constexpr int kBareFrames = 20;
        for (int i = 0; i < kBareFrames; ++i) bare();
        const double bareEach = (CpuSeconds() - bareStart) / kBareFrames;

        frame();
        const double start = CpuSeconds();
        for (auto _ : state) frame();
        const double each = (CpuSeconds() - start) / static_cast<double>(state.iterations());
        state.counters["ms_per_frame"] = each * 1e3;
        state.counters["vs_bare"] = bareEach > 0 ? each / bareEach : 0;
    }
    driver.reset();
    platform::DestroyWindow(hwnd);
    SetImageFileFactory(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(AdventureLayers)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
