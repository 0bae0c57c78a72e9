// The story scene's busiest demo frame on the software driver: a 640 x 480
// background, two stand pictures, a colour layer in a wipe, the TV-noise
// screen effect, and the message window typing a page, all through the
// scene's own Update and Draw. Counters:
//   ms_per_frame   the scene's frame (update and draw), processor time;
//   frame_share    that time over the 16.7 ms a frame has at 60 Hz.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../tests/common/ImageFixtures.h"
#include "CSystemData.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "platform/system/Directory.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "scene/adv/CBackLogWindow.h"
#include "scene/adv/CMenuWindow.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CSceneAdvInput.h"
#include "scene/adv/CSystemMenuWindow.h"
#include "scene/adv/CTextWindow.h"

using namespace QelSDK;

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void WriteBmp(const std::string& path, int width, int height) {
    qeltest::image::BmpRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    const qeltest::image::Bytes bytes = qeltest::image::MakeBmp(recipe);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A game folder of its own with the frame's pictures and a script whose
// pages never end, so the window types all the time.
std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-adv-XXXXXX").string();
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
    WriteText("system/imagelist.txt", "");
    WriteText("system/Soundlist.txt", "");
    std::string page;
    for (int i = 0; i < 3; ++i) page += "丘の上の町は、まだ眠っているようだ。\\n";
    WriteText("script/script016.txt",
              ToSjis("<Label top><Name \"ソラ\">" + page + "<NW><Jump top>"));
    return pattern;
}

platform::WindowHandle MakeWindow() {
    platform::WNDCLASSEX wc;
    wc.procedure = &platform::DefWindowProc;
    wc.className = "BenchAdventure";
    platform::RegisterClassEx(wc);
    return platform::CreateWindowEx(wc.className, "bench", platform::WS_OVERLAPPEDWINDOW, 0, 0, 640,
                                    480, nullptr);
}

void AdventureFrame(benchmark::State& state) {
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
        CSystemData system;
        system.SetDefault();
        CTextWindow text;
        text.Init(&device);
        text.SetSystemData(&system);
        CMenuWindow choice;
        choice.Init(nullptr, nullptr, device.GetFont(0, 12, 24), nullptr);
        CSystemMenuWindow menu;
        menu.Init(nullptr, nullptr, nullptr);
        CBackLogWindow backlog;
        backlog.Init(nullptr, nullptr, device.GetFont(0, 12, 24), nullptr);
        CSceneAdvImpl adv;
        adv.SetSystemData(&system);
        adv.SetServices(AdvServices{});
        adv.SetWindows(&text, &choice, &menu, &backlog);
        adv.Start(CSceneAdvInput(16));

        CSceneAdvPicture& picture = adv.GetPicture();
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
            picture.GetLayer(5).StartEraseFade(2, 2);
            adv.Update();
            picture.UpdateScreenEffect();
            device.RenderBegin();
            const COLOR32 black(0, 0, 0, 0);
            driver->ClearTarget(&black, nullptr, 0);
            adv.Draw(device);
            device.Flip();
        };
        frame();
        const double start = CpuSeconds();
        for (auto _ : state) frame();
        const double each = (CpuSeconds() - start) / static_cast<double>(state.iterations());
        state.counters["ms_per_frame"] = each * 1e3;
        state.counters["frame_share"] = each * 1e3 / kFrameMs;
    }
    driver.reset();
    platform::DestroyWindow(hwnd);
    SetImageFileFactory(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(AdventureFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
