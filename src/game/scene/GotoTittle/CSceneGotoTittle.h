#pragma once
// Scene 13: asks whether to leave the story. The scene manager opens it
// over the story and reads its answer: yes ends the story (to the title, or
// back to the replay gallery during a replay), no returns to the story.
//
//   scene->Start(std::make_shared<CSceneGotoTittleInput>());
//   ... scene->End(out);   // a CSceneGotoTittleOutput {yes}

#include <memory>

#include "CSceneBase.h"
#include "scene/SceneRecords.h"

class CSceneGotoTittleImpl;

class CSceneGotoTittle : public CSceneBase {
public:
    ~CSceneGotoTittle() override;
    void Start(const std::shared_ptr<CSceneInput>& input) override;
    void End(std::shared_ptr<CSceneOutput>& output) override;
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

private:
    std::shared_ptr<CSceneGotoTittleImpl> impl_;
};
