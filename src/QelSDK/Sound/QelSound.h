#pragma once
// One sound file ready to play. Volumes are 0 to 10000, positions are
// milliseconds.

#include <string>

#include "QelSDK/Sound/QelSoundFormat.h"

namespace QelSDK {

class ISound {
public:
    virtual ~ISound() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual void SetVolume(int volume) = 0;
    virtual void SetPosition(int milliseconds) = 0;
    virtual bool IsLoop() = 0;
    virtual int GetVolume() = 0;
    virtual int GetPosition() = 0;
    virtual bool IsPlay() = 0;
    virtual void Release() = 0;
    virtual int Reload() = 0;
    virtual void Close() = 0;
    // 0; 1 no decoder takes the file; 2 the file cannot be opened or the
    // buffer cannot be made or locked. What was loaded before is released.
    virtual int Load(const std::string& fileName) = 0;
    virtual std::string GetFileName() = 0;
    virtual SOUNDFORMAT GetFormat() = 0;
    // The first channel's sample of the frame being played.
    virtual bool GetCurrentSample(int* sample) = 0;
    // That sample's level from 0 to 100 on a logarithmic scale.
    virtual bool GetCurrentLevel(float* level) = 0;
};

}  // namespace QelSDK
