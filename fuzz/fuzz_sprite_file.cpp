// Sprite definition files come from the game data: any bytes must load
// (or fail) through CSpriteFile::Load's code, and the animations and draws
// of what loads must stay inside their lists, without a crash, an overrun,
// a hang or an unbounded allocation. At start-up the target makes a game
// folder of its own with the pictures its seeds name, and publishes a
// recording video-card driver and the image-file factory, as the render
// device does.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../tests/common/ImageFixtures.h"
#include "../tools/DemoPictures.h"
#include "FuzzGameFolder.h"
#include "FuzzQuiet.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelSprite.h"
#include "QelSDK/Graphic/QelSpriteFile.h"
#include "RecordingVideoCardDriver.h"

namespace {

struct World {
    std::shared_ptr<qeltest::RecordingDriver> driver = std::make_shared<qeltest::RecordingDriver>();
    QelSDK::CRenderDevice device;
};

World* MakeWorld() {
    QuietDiagnostics();
    EnterFuzzGameFolder();
    std::filesystem::create_directories("system");
    qeltest::image::BmpRecipe recipe;
    recipe.width = 64;
    recipe.height = 32;
    qeltest::image::Bytes bmp = qeltest::image::MakeBmp(recipe);
    std::ofstream("system/pic.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    auto mouse = demo::DrawMousePicture().ToImage();
    if (!mouse || mouse->Save("system/mouse.png") != 0) std::abort();
    auto* world = new World;
    QelSDK::RENDERDEVICEPARAM param;
    param.screenMode = 2;
    if (world->device.Create(world->driver, &param) != 0) std::abort();
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World* world = MakeWorld();
    {
        std::ofstream out("system/sprite.txt", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    QelSDK::CSprite sprite;
    if (sprite.Load("system\\sprite.txt") == 0) {
        const QelSDK::SPRITEFILE& file = *sprite.GetFile().GetData();
        const int animations = static_cast<int>(std::min<std::size_t>(file.animations.size(), 6));
        for (int n = 0; n < animations + 1; ++n) {
            sprite.SetAnimation(n);
            for (int i = 0; i < 64; ++i) {
                sprite.NextFrame();
                if (i % 8 == 0) {
                    QelSDK::SPRITEFRAME frame = sprite.GetCurrentSprite();
                    world->device.DrawSprite2D({100, 100}, frame, 200);
                    world->device.DrawSprite({10, 10, 0}, frame, 255);
                }
            }
            sprite.StepFrame(-80);
            sprite.StepFrame(3);
        }
        for (unsigned n = 0; n < 4; ++n)
            world->device.DrawSprite2D({0, 0}, sprite.GetFile().GetFrame(n), 255);
    }
    sprite.Release();  // the last holder: the cache lets the file go
    world->driver->ClearCalls();
    world->driver->draws.clear();
    return 0;
}
