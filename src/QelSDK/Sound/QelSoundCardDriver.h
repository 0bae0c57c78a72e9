#pragma once
// The sound-card driver: brings the card up and makes sound buffers.

#include <memory>
#include <string>

#include "QelSDK/Sound/QelSoundBuffer.h"

namespace QelSDK {

class ISoundCardDriver {
public:
    virtual ~ISoundCardDriver() = default;
    // 0 ready; non-zero names the step that failed.
    virtual int Create(int rate, int bits, int channels) = 0;
    virtual void Release() = 0;
    // Appends the card's section of the support report.
    virtual int CapsReport(std::string& report) = 0;
    // A buffer bound to this driver, not yet created.
    virtual std::shared_ptr<ISoundBuffer> CreateBuffer() = 0;
    virtual std::shared_ptr<ISoundBuffer> CreateBuffer2() = 0;
};

}  // namespace QelSDK
