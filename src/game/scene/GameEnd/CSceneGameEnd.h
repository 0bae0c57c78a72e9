#pragma once
// Scene 12: asks whether to quit. Opened on top when the window is closed,
// or as an interrupt over the story. Yes quits the program, no (or Esc, or
// the right button) closes the question and the scenes below go on.
//
//   scene->Start(std::make_shared<CSceneGameEndInput>());   // dim by default

#include <memory>

#include "CSceneBase.h"
#include "scene/SceneRecords.h"

class CSceneGameEndImpl;

class CSceneGameEnd : public CSceneBase {
public:
    ~CSceneGameEnd() override;
    void Start(const std::shared_ptr<CSceneInput>& input) override;
    void End(std::shared_ptr<CSceneOutput>& output) override;
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

private:
    std::shared_ptr<CSceneGameEndImpl> impl_;
};
