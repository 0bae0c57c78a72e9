#pragma once
// The reader of LightWave scenes (LWSC text, version 3): the item tree of
// objects, lights, cameras, bones and null objects with their motions.
// Object items load their model layers through CModelFile, so the parser
// factory and the current driver must be published first.

#include "QelSDK/Graphic/SceneRenderFile/QelSceneRenderFile.h"

namespace QelSDK {

class CSceneRenderFileLightWaveScene : public ISceneRenderFile {
public:
    // 1 under 7 bytes, 0 "LWSC" CR LF "3", else 2.
    int Probe(const std::vector<std::uint8_t>& bytes) override;
    ISceneRenderFile* Clone() override { return new CSceneRenderFileLightWaveScene(); }
    // Always 0; what cannot be used is reported and passed over.
    int Load(const std::vector<std::uint8_t>& bytes) override;
    int GetRootItems(SCENEITEMLIST& out) override { return out = roots_, 0; }
    int GetModels(SCENEITEMLIST& out) override { return out = objects_, 0; }
    int GetCameras(SCENEITEMLIST& out) override { return out = cameras_, 0; }
    int GetLights(SCENEITEMLIST& out) override { return out = lights_, 0; }
    int GetNulls(SCENEITEMLIST& out) override { return out = nulls_, 0; }
    float GetFramesPerSecond() const { return framesPerSecond_; }

    // The text as lines and blocks; blocks nest at most 64 deep.
    static LWSLINE ParseText(const std::vector<std::uint8_t>& bytes);

private:
    struct OBJECTENTRY {
        std::shared_ptr<ISceneItem> item;
        std::vector<std::shared_ptr<ISceneItem>> bones;
    };
    void SetParent(const std::shared_ptr<ISceneItem>& item, const std::string& text,
                   std::vector<OBJECTENTRY>& entries);

    SCENEITEMLIST roots_;
    SCENEITEMLIST objects_;
    SCENEITEMLIST cameras_;
    SCENEITEMLIST lights_;
    SCENEITEMLIST nulls_;
    float framesPerSecond_ = 0.0f;
};

}  // namespace QelSDK
