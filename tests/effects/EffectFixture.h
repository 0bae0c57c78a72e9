#pragma once
// The layer-effect fixture: a scratch game folder with the effects'
// pictures, a device over the recording driver, the default adventure
// camera set, and random numbers seeded. Frames run as the scene runs
// them: Update, then Draw.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../../tools/DemoPictures.h"
#include "LogCapture.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelCamera.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelTestSupport.h"
#include "RecordingVideoCardDriver.h"
#include "scene/adv/LayerEffect/CLayerDrawEffectBase.h"

namespace qeltest {

class EffectFixture : public ::testing::Test {
protected:
    void SetUp() override {
        QelSDK::SetImageFileFactory(std::make_shared<QelSDK::CImageFileFactory>());
        QelSDK::RENDERDEVICEPARAM p;
        p.screenMode = 2;
        ASSERT_EQ(device.Create(driver, &p), 0);
        camera.Set2D(640, 480, 1, 1000);
        device.SetCamera(camera);
        QelSDK::RandSeed(1234);
        driver->draws.clear();
        driver->ClearCalls();
    }
    void TearDown() override { QelSDK::SetImageFileFactory(nullptr); }

    // A picture of the given size below the folder ('/' between parts).
    void WritePicture(const std::string& path, int width, int height) {
        demo::Canvas c(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) c.Set(x, y, {255, 255, 255, 255});
        auto image = c.ToImage();
        // Saved under a plain name, then moved: the path may hold UTF-8
        // names, which the engine's own file layer would read as CP932.
        ASSERT_TRUE(image && image->Save("picture.tmp") == 0) << path;
        dir.WriteFile(path, "");
        std::filesystem::rename(dir.Path() / "picture.tmp", dir.Path() / path);
    }
    // The pictures of effects 001-003 and the mist.
    void WriteMistPictures() {
        WritePicture("adv/effect/kiri/shippo.png", 256, 350);
        WritePicture("adv/effect/kiri/Wa.png", 128, 128);
        WritePicture("adv/effect/kiri/maru.png", 64, 16);
    }
    // One frame as the scene runs it; the draws it made.
    std::vector<RecordedDraw> Frame(CLayerDrawEffectBase& effect) {
        effect.Update();
        driver->draws.clear();
        effect.Draw(device);
        return driver->draws;
    }

    // The alpha of a recorded quad or list (its first vertex), whichever
    // vertex layout it has.
    static int AlphaOf(const RecordedDraw& d) {
        std::uint32_t colour = 0;
        if (d.stride == 28 || d.stride == 20)  // screen layouts: x, y, z, rhw, colour
            colour = d.Vertex<QelSDK::VERTEX_XYZRHW_DIFFUSE>(0).color;
        else if (d.stride == 24 || d.stride == 16)  // placed layouts: x, y, z, colour
            colour = d.Vertex<QelSDK::VERTEX_XYZ_DIFFUSE>(0).color;
        return static_cast<int>(colour >> 24);
    }
    // The width of the picture a draw used, 0 for none: tests tell their
    // pictures apart by size.
    static int WidthOf(const RecordedDraw& d) {
        return d.texture ? static_cast<int>(d.texture->GetWidth()) : 0;
    }
    // The draws of one kind ("DrawRect2D": full-screen flashes and rects).
    static std::vector<RecordedDraw> OfKind(const std::vector<RecordedDraw>& draws,
                                            const std::string& kind) {
        std::vector<RecordedDraw> out;
        for (const auto& d : draws)
            if (d.kind == kind) out.push_back(d);
        return out;
    }

    // The files kept in demo/adv/ (sprite descriptions, 038's masks) below
    // the folder, where the demo data tool packs them.
    void CopyDemoAdvFiles() {
        namespace fs = std::filesystem;
        const fs::path from = fs::path(QEL_SOURCE_DIR) / "demo";
        for (const auto& entry : fs::recursive_directory_iterator(from / "adv")) {
            if (!entry.is_regular_file()) continue;
            const fs::path to = dir.Path() / fs::relative(entry.path(), from);
            fs::create_directories(to.parent_path());
            fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing);
        }
    }

    ScratchDir dir;
    MessageBoxAnswer boxes{7};  // IDNO: reports go on
    std::shared_ptr<RecordingDriver> driver = std::make_shared<RecordingDriver>();
    QelSDK::CRenderDevice device;
    QelSDK::CCamera camera;
};

}  // namespace qeltest
