// The LightWave scene reader and its envelopes over arbitrary text: Load,
// then every camera's view matrix and every bone's rest matrix at a few
// times. The target works in a folder of its own made at start-up, which
// holds a seed object, so that the names a scene gives reach only it.
#include <filesystem>
#include <random>
#include <string>

#include "../tests/common/ModelFixtures.h"
#include "FuzzQuiet.h"
#include "QelSDK/Auxiliary/FileIO/QelFileWrite.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/ModelFile/QelModelFileParserFactory.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "QelSDK/Graphic/SceneRenderFile/QelSceneRenderFileLightWaveScene.h"

namespace {

std::filesystem::path g_folder;

void RemoveFolder() {
    std::error_code error;
    std::filesystem::current_path(g_folder.parent_path(), error);
    std::filesystem::remove_all(g_folder, error);
}

void Visit(QelSDK::ISceneItem& item, float time) {
    if (item.kind == QelSDK::ISceneItem::kBone)
        static_cast<QelSDK::CSceneItemBoneLW&>(item).GetInverseRestMatrix();
    if (item.kind == QelSDK::ISceneItem::kCamera)
        static_cast<QelSDK::CSceneItemCameraLW&>(item).GetViewMatrix(time);
    item.motion->GetRotationMatrix(time);
    item.motion->GetScaleMatrix(time);
    item.motion->GetTranslationMatrix(time);
    for (const auto& child : item.children) Visit(*child, time);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietDiagnostics();
    std::random_device random;
    g_folder = std::filesystem::temp_directory_path() / ("fuzz_lws_" + std::to_string(random()));
    std::filesystem::create_directories(g_folder / "obj");
    std::filesystem::current_path(g_folder);
    std::atexit(RemoveFolder);
    const auto lwo = qeltest::model::SmallLwo();
    QelSDK::CFileWrite::WriteFile("obj\\a.lwo", lwo.data(), static_cast<int>(lwo.size()));
    static QelSDK::CVideoCardDriverFS driver(424242);
    QelSDK::SetVideoCardDriver(&driver);
    QelSDK::SetImageFileFactory(std::make_shared<QelSDK::CImageFileFactory>());
    QelSDK::SetModelFileParserFactory(std::make_shared<QelSDK::CModelFileParserFactory>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    QelSDK::CSceneRenderFileLightWaveScene scene;
    scene.Probe(bytes);
    scene.Load(bytes);
    QelSDK::SCENEITEMLIST roots;
    scene.GetRootItems(roots);
    for (float time : {-1.5f, 0.0f, 0.5f, 2.25f, 100.0f})
        for (const auto& item : roots) Visit(*item, time);
    return 0;
}
