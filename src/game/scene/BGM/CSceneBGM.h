#pragma once
// Scene 7, the music room: the game's 39 tracks in two pages of rows. A
// row plays its track; round buttons step to the previous or next track;
// stop, play and pause; two page tabs; back returns to the title. It has
// no input or output, and its end leaves the music playing.
//
//   admin.SetMaker(SceneNo::BGM, [] { return std::make_shared<CSceneBGM>(); });
//   admin.ChangeScene(SceneNo::BGM, nullptr, fade);

#include <memory>

#include "CSceneBase.h"

class CSceneBGMImpl;

class CSceneBGM : public CSceneBase {
public:
    ~CSceneBGM() override;
    void Start(const std::shared_ptr<CSceneInput>& input) override;
    // Nothing: the chosen music plays on into the next scene.
    void End(std::shared_ptr<CSceneOutput>& output) override;
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    CSceneBGMImpl* GetImpl() const { return impl_.get(); }

private:
    std::shared_ptr<CSceneBGMImpl> impl_;
};
