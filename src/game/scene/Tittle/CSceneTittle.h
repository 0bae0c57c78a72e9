#pragma once
// Scene 3, the title screen: the background, track 38 and a column of
// sliding buttons on three pages (0 the main choices, 1 the unlocked
// episodes, 2 the extras, which cannot be reached). It ends with the code
// of the choice in a CSceneTittleOutput; the next-scene rules turn it into
// the next scene.

#include <memory>

#include "CSceneBase.h"
#include "scene/SceneRecords.h"

class CSceneTittleImpl;

class CSceneTittle : public CSceneBase {
public:
    ~CSceneTittle() override;
    void Start(const std::shared_ptr<CSceneInput>& input) override;
    void End(std::shared_ptr<CSceneOutput>& output) override;
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    CSceneTittleImpl* GetImpl() const { return impl_.get(); }

private:
    std::shared_ptr<CSceneTittleImpl> impl_;
};
