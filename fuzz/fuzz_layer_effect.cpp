// Layer effects are made again from resume data: any bytes, read as a
// tagged data file, give effect hosts made by ReadParams (the tag's values
// are the effect number and its arguments), which then run and draw their
// frames over the recording driver (every vertex list is copied, so a draw
// past its buffer shows) without a crash, an overrun, a hang or an
// unbounded allocation. A tag "frames" sets the frames of the hosts that
// follow (at most 300, else 60). At start-up the target makes a game folder
// of its own with the demo's effect pictures and sprite files, so the
// effects draw what they load.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "../tools/DemoEffectPictures.h"
#include "FuzzGameFolder.h"
#include "FuzzQuiet.h"
#include "QelSDK/Auxiliary/QelDataFileParser.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelCamera.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "RecordingVideoCardDriver.h"
#include "scene/adv/CLayerDrawEffect.h"

namespace {

struct World {
    std::shared_ptr<qeltest::RecordingDriver> driver = std::make_shared<qeltest::RecordingDriver>();
    QelSDK::CRenderDevice device;
    QelSDK::CCamera camera;
};

// The demo's sprite descriptions beside their pictures.
void CopySpriteFiles() {
    namespace fs = std::filesystem;
    const fs::path from = fs::path(QEL_SOURCE_DIR) / "demo";
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(from / "adv", ec)) {
        if (!entry.is_regular_file()) continue;
        const fs::path to = fs::relative(entry.path(), from);
        fs::create_directories(to.parent_path(), ec);
        fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing, ec);
    }
}

World* MakeWorld() {
    QuietDiagnostics();
    EnterFuzzGameFolder();
    QelSDK::SetImageFileFactory(std::make_shared<QelSDK::CImageFileFactory>());
    if (demo::SaveEffectPictures() != 0) std::abort();
    CopySpriteFiles();
    auto* world = new World;
    QelSDK::RENDERDEVICEPARAM param;
    param.screenMode = 2;
    if (world->device.Create(world->driver, &param) != 0) std::abort();
    world->camera.Set2D(640, 480, 1, 1000);
    return world;
}

// The frames a host runs; the draws of the frames between the first and
// the last few are left out (a capped effect draws 20,000 items a frame).
bool DrawnFrame(int frame, int frames) {
    return frame < 4 || frame >= frames - 2 || frame % 25 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World* world = MakeWorld();
    QelSDK::CDataFileParser parser;
    parser.LoadFromMemory(std::vector<std::uint8_t>(data, data + size));
    std::vector<std::uint8_t> probe;
    parser.Serialize(probe, false);
    if (probe.empty()) return 0;  // no tags: the parser would assert on reading
    QelSDK::RandSeed(1);
    int frames = 60;
    int hosts = 0;
    while (auto tag = parser.GetNextTag()) {
        if (tag->GetName() == "frames") {
            const int n = tag->GetInt(0, 60);
            frames = n >= 0 && n <= 300 ? n : 60;
            continue;
        }
        if (++hosts > 8) break;
        CLayerDrawEffect host;
        host.ReadParams(*tag, 0);
        for (int frame = 0; frame < frames; ++frame) {
            host.Update();
            if (!DrawnFrame(frame, frames)) continue;
            world->device.SetCamera(world->camera);
            world->device.SetBlendMode(0);
            host.Draw(ERASEFADE(), LAYERDRAWSTATE(), world->device, frame % 2);
            world->driver->ClearCalls();
            world->driver->draws.clear();
        }
        QelSDK::CDataTag saved;
        host.WriteParams(saved);
    }
    return 0;
}
