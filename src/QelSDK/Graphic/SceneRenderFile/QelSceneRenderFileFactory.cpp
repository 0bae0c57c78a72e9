/*
 * Fills each new factory with a LightWave scene reader under "lws" and keeps one shared factory
 * for the whole program, which stays null until SetSceneRenderFileFactory stores one.
 */
#include "QelSDK/Graphic/SceneRenderFile/QelSceneRenderFile.h"
#include "QelSDK/Graphic/SceneRenderFile/QelSceneRenderFileLightWaveScene.h"

namespace QelSDK {

namespace {
std::shared_ptr<CSceneRenderFileFactory>& FactorySlot() {
    // Created on the first call, so it can be used during static initialisation.
    static std::shared_ptr<CSceneRenderFileFactory> factory;
    return factory;
}
}  // namespace

CSceneRenderFileFactory::CSceneRenderFileFactory() {
    prototypes_["lws"] = std::make_shared<CSceneRenderFileLightWaveScene>();
}

std::shared_ptr<CSceneRenderFileFactory> GetSceneRenderFileFactory() { return FactorySlot(); }

void SetSceneRenderFileFactory(std::shared_ptr<CSceneRenderFileFactory> factory) {
    FactorySlot() = std::move(factory);
}

}  // namespace QelSDK
