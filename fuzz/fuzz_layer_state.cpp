// "layer" and "camera" values come from resume files: any bytes, read as a
// tagged data file, must restore layers and the camera, update a few
// frames and draw them over a driver that draws nowhere, without a crash,
// an overrun, a hang or an unbounded allocation. The target works in a
// game folder of its own with one picture the seeds name.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "../tests/common/ImageFixtures.h"
#include "FuzzGameFolder.h"
#include "FuzzQuiet.h"
#include "QelSDK/Auxiliary/QelDataFileParser.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "RecordingVideoCardDriver.h"
#include "scene/adv/CSceneAdvPicture.h"

namespace {

struct World {
    std::shared_ptr<qeltest::RecordingDriver> driver = std::make_shared<qeltest::RecordingDriver>();
    QelSDK::CRenderDevice device;
};

World* MakeWorld() {
    QuietDiagnostics();
    EnterFuzzGameFolder();
    qeltest::image::BmpRecipe recipe;
    recipe.width = 64;
    recipe.height = 32;
    qeltest::image::Bytes bmp = qeltest::image::MakeBmp(recipe);
    std::ofstream("pic.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    QelSDK::SetImageFileFactory(std::make_shared<QelSDK::CImageFileFactory>());
    auto* world = new World;
    QelSDK::RENDERDEVICEPARAM param;
    param.screenMode = 2;
    if (world->device.Create(world->driver, &param) != 0) std::abort();
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World* world = MakeWorld();
    QelSDK::CDataFileParser parser;
    parser.Parse(std::vector<std::uint8_t>(data, data + size));
    std::vector<std::uint8_t> probe;
    parser.Serialize(probe, false);
    CSceneAdvPicture picture;
    picture.GetCamera().Reset();
    if (!probe.empty()) {
        int tags = 0;
        while (auto tag = parser.GetNextTag()) {
            if (++tags > 64) break;
            if (tag->GetName() == "layer")
                picture.RestoreLayer(*tag);
            else if (tag->GetName() == "camera")
                picture.RestoreCamera(*tag);
        }
    }
    for (int frame = 0; frame < 4; ++frame) {
        picture.UpdateFrame();
        picture.DrawLayers(world->device, 0);
    }
    picture.SaveLayers();
    picture.SaveCamera();
    world->driver->ClearCalls();
    world->driver->draws.clear();
    return 0;
}
