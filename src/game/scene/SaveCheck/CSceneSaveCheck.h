#pragma once
// Scene 14, the save prompt at the end of a chapter: yes opens the save
// screen inside this scene (an empty comment, the chapter's thumbnail
// cell), no ends it. Only the two buttons answer; Esc and the right button
// do nothing while asking. Leaving the save screen ends the prompt too.

#include <memory>

#include "CSceneBase.h"
#include "scene/SceneRecords.h"

class CSceneSaveCheckImpl;

class CSceneSaveCheck : public CSceneBase {
public:
    ~CSceneSaveCheck() override;
    void Start(const std::shared_ptr<CSceneInput>& input) override;
    void End(std::shared_ptr<CSceneOutput>& output) override;
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    CSceneSaveCheckImpl* GetImpl() const { return impl_.get(); }

private:
    std::shared_ptr<CSceneSaveCheckImpl> impl_;
};
