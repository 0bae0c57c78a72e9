#pragma once
// A reader of one scene-file format, and the factory the render device
// publishes (it keeps the LightWave scene reader under "lws").
//   Probe(bytes) == 0 -> Clone() -> Load(bytes) -> GetRootItems(items)...

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Graphic/SceneRenderFile/QelSceneItem.h"

namespace QelSDK {

using SCENEITEMLIST = std::vector<std::shared_ptr<ISceneItem>>;

class ISceneRenderFile {
public:
    virtual ~ISceneRenderFile() = default;
    virtual int Probe(const std::vector<std::uint8_t>& bytes) = 0;
    virtual ISceneRenderFile* Clone() = 0;
    virtual int Load(const std::vector<std::uint8_t>& bytes) = 0;
    virtual int GetRootItems(SCENEITEMLIST& out) = 0;
    virtual int GetModels(SCENEITEMLIST& out) = 0;
    virtual int GetCameras(SCENEITEMLIST& out) = 0;
    virtual int GetLights(SCENEITEMLIST& out) = 0;
    virtual int GetNulls(SCENEITEMLIST& out) = 0;
};

class CSceneRenderFileFactory {
public:
    CSceneRenderFileFactory();
    virtual ~CSceneRenderFileFactory() = default;

private:
    std::map<std::string, std::shared_ptr<ISceneRenderFile>> prototypes_;
};

std::shared_ptr<CSceneRenderFileFactory> GetSceneRenderFileFactory();
void SetSceneRenderFileFactory(std::shared_ptr<CSceneRenderFileFactory> factory);

}  // namespace QelSDK
