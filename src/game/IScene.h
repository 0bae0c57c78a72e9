#pragma once
// A screen of the game: started once with its input record, updated and
// drawn once per frame, ended once with its output record. A scene tells
// its owner that it is done by setting its finished flag.
//
//   scene->Start(input);
//   each frame: if (!scene->IsFinished()) scene->Update(); scene->Draw(device);
//   scene->End(output);

#include <memory>

#include "CSceneInput.h"

namespace QelSDK {
class CRenderDevice;
}

class IScene {
public:
    virtual ~IScene() = default;
    // The input is empty for scenes that take none.
    virtual void Start(const std::shared_ptr<CSceneInput>& input) = 0;
    // Leaves the output empty for scenes that hand nothing back.
    virtual void End(std::shared_ptr<CSceneOutput>& output) = 0;
    virtual void Update() = 0;
    virtual void Draw(QelSDK::CRenderDevice& device) = 0;

    void SetFinished(bool finished) { finished_ = finished; }
    bool IsFinished() const { return finished_; }

private:
    bool finished_ = false;
};
