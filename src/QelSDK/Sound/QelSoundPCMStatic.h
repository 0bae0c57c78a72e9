#pragma once
// A sound decoded whole into one buffer at load: short sound effects.

#include <string>

#include "QelSDK/Sound/QelSoundPCMBase.h"

namespace QelSDK {

class CSoundPCMStatic : public CSoundPCMBase {
public:
    CSoundPCMStatic() = default;
    ~CSoundPCMStatic() override = default;

    void Play() override;
    void SetLoop(bool loop) override;
    void SetPosition(int milliseconds) override;
    bool IsLoop() override { return loop_; }
    int GetPosition() override;
    void Release() override;
    int Load(const std::string& fileName) override;
    // A static sound has no level: reports so and answers false.
    bool GetCurrentSample(int* sample) override;

private:
    bool loop_ = false;
};

}  // namespace QelSDK
