#pragma once
// Scene 8, the scene-replay gallery: six tabs of thumbnails. A thumbnail
// ends the scene with its entry (1 to 22), which the next-scene rules turn
// into a replay in the story scene; the back button ends it with 23.
//
//   admin.SetMaker(SceneNo::Memory, [] { return std::make_shared<CSceneMemory>(); });
//   admin.ChangeScene(SceneNo::Memory, std::make_shared<CSceneMemoryInput>(tab), fade);

#include <memory>

#include "CSceneBase.h"

class CSceneMemoryImpl;
class CSceneMemoryOutput;

class CSceneMemory : public CSceneBase {
public:
    ~CSceneMemory() override;
    // The input's tab (a CSceneMemoryInput; none opens tab 0).
    void Start(const std::shared_ptr<CSceneInput>& input) override;
    // Hands over the CSceneMemoryOutput with the chosen entry.
    void End(std::shared_ptr<CSceneOutput>& output) override;
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    CSceneMemoryImpl* GetImpl() const { return impl_.get(); }

private:
    std::shared_ptr<CSceneMemoryImpl> impl_;
    std::shared_ptr<CSceneMemoryOutput> output_;
};
