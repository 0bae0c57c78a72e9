// The story scene's busiest demo frame on the software driver: a 640 x 480
// background, two stand pictures, a colour layer in a wipe, the TV-noise
// screen effect, and the message window typing a page, all through the
// scene's own Update and Draw. Counters:
//   ms_per_frame   the scene's frame (update and draw), processor time;
//   frame_share    that time over the 16.7 ms a frame has at 60 Hz.
#include <benchmark/benchmark.h>

#include <string>

#include "CSystemData.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "StoryStage.h"
#include "scene/adv/CBackLogWindow.h"
#include "scene/adv/CMenuWindow.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CSceneAdvInput.h"
#include "scene/adv/CSystemMenuWindow.h"
#include "scene/adv/CTextWindow.h"

using namespace QelSDK;

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// The scene's own lists and a script whose pages never end, so the window
// types all the time.
void WriteScript() {
    bench::WriteText("system/imagelist.txt", "");
    bench::WriteText("system/Soundlist.txt", "");
    std::string page;
    for (int i = 0; i < 3; ++i) page += "丘の上の町は、まだ眠っているようだ。\\n";
    bench::WriteText("script/script016.txt",
                     ToSjis("<Label top><Name \"ソラ\">" + page + "<NW><Jump top>"));
}

void AdventureFrame(benchmark::State& state) {
    bench::StoryStage stage("bench-adv", "BenchAdventure");
    if (!stage.Ready()) {
        state.SkipWithError("no software device");
        return;
    }
    WriteScript();
    CRenderDevice& device = stage.Device();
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
    bench::StoryStage::SetUpLayers(picture);
    auto frame = [&] {
        picture.GetLayer(5).StartEraseFade(2, 2);
        adv.Update();
        picture.UpdateScreenEffect();
        stage.Render([&] { adv.Draw(device); });
    };
    const double each = bench::TimeFrames(state, frame);
    state.counters["frame_share"] = each * 1e3 / kFrameMs;
}
BENCHMARK(AdventureFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
