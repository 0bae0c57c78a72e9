#pragma once
// Scene 4, the save screen: 200 slots on 10 pages of 20 thumbnails. A click
// on an empty thumbnail saves at once; a used one is selected first and a
// second click (or the save button) asks before saving over it. The
// selected slot can be deleted (after asking), marked protected, and given
// a comment. Opened over the story (its comment, its own thumbnail) and by
// the save prompt (an empty comment, a scenario thumbnail cell). It has no
// output; its End remembers the page and the selection.

#include <memory>

#include "CSceneBase.h"
#include "scene/SceneRecords.h"

class CSceneSaveImpl;

class CSceneSave : public CSceneBase {
public:
    ~CSceneSave() override;
    void Start(const std::shared_ptr<CSceneInput>& input) override;
    void End(std::shared_ptr<CSceneOutput>& output) override;
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    CSceneSaveImpl* GetImpl() const { return impl_.get(); }

private:
    std::shared_ptr<CSceneSaveImpl> impl_;
};
