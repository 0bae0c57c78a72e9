#pragma once
// The stage of the story-scene benchmarks: a game folder of their own with
// a 640 x 480 background and a stand picture (eye and mouth cells), a
// window and a render device on the software driver, and the scene
// picture's busiest layers (background, two stands, a colour layer in a
// wipe, the TV-noise screen effect). Everything is undone when the stage
// goes.
//
//   bench::StoryStage stage("bench-adv", "BenchAdventure");
//   if (!stage.Ready()) { state.SkipWithError("no software device"); return; }
//   bench::StoryStage::SetUpLayers(picture);
//   frame = [&] { ...; stage.Render([&] { picture.DrawScene(stage.Device(), 0); }); };
//   bench::TimeFrames(state, frame);   // sets ms_per_frame

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "../tests/common/ImageFixtures.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "platform/system/Directory.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "scene/adv/CSceneAdvPicture.h"

namespace bench {

inline double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

inline void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline void WriteBmp(const std::string& path, int width, int height) {
    qeltest::image::BmpRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    const qeltest::image::Bytes bytes = qeltest::image::MakeBmp(recipe);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

class StoryStage {
public:
    // `folder` names the scratch game folder (made current), `windowClass`
    // the window's class.
    StoryStage(const std::string& folder, const char* windowClass) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        folder_ = (std::filesystem::temp_directory_path() / (folder + "-XXXXXX")).string();
        if (!::mkdtemp(folder_.data())) std::abort();
        platform::SetCurrentDirectory(folder_);
        WriteBmp("adv/bg/bg0000100.bmp", 640, 480);
        WriteBmp("std/02sora/s.bmp", 512, 512);
        WriteText("std/02sora/s02000001.txt",
                  "#filename \"s.bmp\"\n#std 0, 0, 400, 480\n#eye 0, 160, 100, 220, 120\n"
                  "#eye 1, 400, 0, 460, 20\n#eye 2, 400, 20, 460, 40\n#eyepos 160, 100\n"
                  "#voice 0, 180, 160, 210, 180\n#voice 1, 400, 40, 430, 60\n"
                  "#voice 2, 430, 40, 460, 60\n#voicepos 180, 160\n#offset 200, 480\n");
        WriteText("system/OffsetList.txt", "#o \"0900XXX1\", 0, 0\n");
        QelSDK::SetImageFileFactory(std::make_shared<QelSDK::CImageFileFactory>());
        platform::WNDCLASSEX wc;
        wc.procedure = &platform::DefWindowProc;
        wc.className = windowClass;
        platform::RegisterClassEx(wc);
        hwnd_ = platform::CreateWindowEx(wc.className, "bench", platform::WS_OVERLAPPEDWINDOW, 0, 0,
                                         640, 480, nullptr);
        driver_ = std::make_shared<QelSDK::CVideoCardDriverFS>(hwnd_);
        device_ = std::make_unique<QelSDK::CRenderDevice>();
        QelSDK::RENDERDEVICEPARAM param;
        param.screenMode = QelSDK::kScreenModeWindow;
        param.verticalSync = false;
        ready_ = hwnd_ && device_->Create(driver_, &param) == 0;
    }
    ~StoryStage() {
        device_.reset();
        driver_.reset();
        platform::DestroyWindow(hwnd_);
        QelSDK::SetImageFileFactory(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    StoryStage(const StoryStage&) = delete;
    StoryStage& operator=(const StoryStage&) = delete;

    bool Ready() const { return ready_; }
    QelSDK::CRenderDevice& Device() { return *device_; }

    // One frame on a black screen.
    void Render(const std::function<void()>& draw) {
        device_->RenderBegin();
        const QelSDK::COLOR32 black(0, 0, 0, 0);
        driver_->ClearTarget(&black, nullptr, 0);
        draw();
        device_->Flip();
    }

    // The busiest layers: the background on 20, the stand on 10 and 11, a
    // half-transparent black colour layer on 5, the TV noise shaking.
    static void SetUpLayers(CSceneAdvPicture& picture) {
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
    }

private:
    std::string folder_;
    platform::WindowHandle hwnd_{};
    std::shared_ptr<QelSDK::CVideoCardDriverFS> driver_;
    std::unique_ptr<QelSDK::CRenderDevice> device_;
    bool ready_ = false;
};

// Runs the frame once, then for the benchmark's iterations; sets
// ms_per_frame (processor time) and answers the seconds a frame took.
inline double TimeFrames(benchmark::State& state, const std::function<void()>& frame) {
    frame();
    const double start = CpuSeconds();
    for (auto _ : state) frame();
    const double each = (CpuSeconds() - start) / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = each * 1e3;
    return each;
}

}  // namespace bench
