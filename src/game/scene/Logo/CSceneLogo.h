#pragma once
// Scene 9, the logo: the first scene after start-up. The game's logo on
// white swells with each click, bursts into shards at a fixed frame, and
// the maker's logo fades in; the scene ends by itself at frame 730, or at
// once on a right click or Esc. No input or output record.

#include <memory>

#include "CSceneBase.h"

class CSceneLogoImpl;

class CSceneLogo : public CSceneBase {
public:
    ~CSceneLogo() override;
    void Start(const std::shared_ptr<CSceneInput>& input) override;
    // Stops the logo's sound slots.
    void End(std::shared_ptr<CSceneOutput>& output) override;
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    // For checks: null before Start.
    CSceneLogoImpl* GetImpl() const { return impl_.get(); }

private:
    std::shared_ptr<CSceneLogoImpl> impl_;
};
