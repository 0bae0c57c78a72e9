#pragma once
// Scene 1, the story screen: a thin scene over CSceneAdvImpl, which it
// hands the application's services and the story's four windows.
//
//   admin.SetMaker(SceneNo::Adv, [] { return std::make_shared<CSceneAdv>(); });
//   scene->SetApp(&app); scene->Start(std::make_shared<CSceneAdvInput>(16));
//   each frame: scene->Update(); scene->Draw(device);
//   while scene->IsInterruptRequest(): the manager opens the asked scene,
//   then scene->ResumeFromInterrupt() when it closes.

#include <memory>

#include "CSceneBase.h"
#include "scene/adv/CBackLogWindow.h"
#include "scene/adv/CMenuWindow.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CSystemMenuWindow.h"
#include "scene/adv/CTextWindow.h"

class CSceneAdv : public CSceneBase {
public:
    void Start(const std::shared_ptr<CSceneInput>& input) override;
    void End(std::shared_ptr<CSceneOutput>& output) override;
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    bool IsInterruptRequest() override { return impl_ && impl_->IsInterruptRequest(); }
    void GetInterruptRequest(std::shared_ptr<CSceneOutput>& request) override;
    void ResumeFromInterrupt() override {
        if (impl_) impl_->ResumeFromInterrupt();
    }

    // Resume data and the save thumbnail, by the implementation. Without a
    // started scene: no data (and 1 for a load or a thumbnail).
    int LoadResumeData(const std::vector<std::uint8_t>& bytes) override;
    int GetResumeData(std::vector<std::uint8_t>& bytes) override;
    int DrawThumbnail(QelSDK::ISurfaceBuffer& surface) override;

    CSceneAdvImpl* GetImpl() const { return impl_.get(); }

private:
    std::shared_ptr<CSceneAdvImpl> impl_;
    CTextWindow text_;
    CMenuWindow choice_;
    CSystemMenuWindow menu_;
    CBackLogWindow backlog_;
};
