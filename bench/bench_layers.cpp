// A full adventure frame through the scene picture on the software driver:
// a 640 x 480 background, two 400 x 480 stand pictures (eye and mouth
// cells), a colour layer in the middle of a wipe, all drawn into the
// TV-noise effect's texture and shown through its mesh. Counters:
//   ms_per_frame  the picture part's frame (update and draw), processor time;
//   vs_bare       that frame over the bare DrawTexture calls of the same
//                 pictures on the same driver: what the layers themselves
//                 cost (placement, wipe mesh, render target, noise mesh).
#include <benchmark/benchmark.h>

#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelTextuerImage.h"
#include "StoryStage.h"
#include "scene/adv/CSceneAdvPicture.h"

using namespace QelSDK;

namespace {

void AdventureLayers(benchmark::State& state) {
    bench::StoryStage stage("bench-layers", "BenchLayers");
    if (!stage.Ready()) {
        state.SkipWithError("no software device");
        return;
    }
    CRenderDevice& device = stage.Device();
    CSceneAdvPicture picture;
    bench::StoryStage::SetUpLayers(picture);

    auto frame = [&] {
        // The wipe stays halfway: a new one each frame.
        picture.GetLayer(5).StartEraseFade(2, 2);
        picture.UpdateFrame();
        picture.UpdateScreenEffect();
        stage.Render([&] { picture.DrawScene(device, 0); });
    };
    CTextuerImage bg, stand;
    bg.Load("adv\\bg\\bg0000100.bmp");
    stand.Load("std\\02sora\\s.bmp");
    auto bare = [&] {
        stage.Render([&] {
            device.DrawTexture({0, 0}, bg, RECT{0, 0, 640, 480}, {0, 0}, 255);
            device.DrawTexture({0, 0}, stand, RECT{0, 0, 400, 480}, {0, 0}, 255);
            device.DrawTexture({240, 0}, stand, RECT{0, 0, 400, 480}, {0, 0}, 255);
            device.DrawTexture({0, 0}, bg, RECT{0, 0, 640, 480}, {0, 0}, 128);
            device.DrawTexture({0, 0}, bg, RECT{0, 0, 640, 480}, {0, 0}, 255);
        });
    };
    bare();
    const double bareStart = bench::CpuSeconds();
    constexpr int kBareFrames = 20;
    for (int i = 0; i < kBareFrames; ++i) bare();
    const double bareEach = (bench::CpuSeconds() - bareStart) / kBareFrames;

    const double each = bench::TimeFrames(state, frame);
    state.counters["vs_bare"] = bareEach > 0 ? each / bareEach : 0;
}
BENCHMARK(AdventureLayers)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
