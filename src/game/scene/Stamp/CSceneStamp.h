#pragma once
// Scene 10, the stamp card: nine stamps on a card, each shown once the
// story has awarded it. Opened over the story or as a main scene; the back
// button, a right click or Esc closes it.

#include <memory>

#include "CSceneBase.h"

class CSceneStampImpl;

class CSceneStamp : public CSceneBase {
public:
    ~CSceneStamp() override;
    void Start(const std::shared_ptr<CSceneInput>& input) override;
    void End(std::shared_ptr<CSceneOutput>& output) override;
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

private:
    std::shared_ptr<CSceneStampImpl> impl_;
};
