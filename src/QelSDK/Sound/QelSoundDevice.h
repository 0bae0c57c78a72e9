#pragma once
// The sound device: brings the sound-card driver up once and publishes it,
// with the sound-decoder factory, for every loaded sound.

#include <memory>

#include "QelSDK/Sound/QelSoundCardDriver.h"
#include "QelSDK/Sound/QelSoundFormat.h"

namespace QelSDK {

class CSoundDecoderFactory;

class CSoundDevice {
public:
    CSoundDevice() = default;
    // Withdraws its driver from publication, so that nothing reaches a
    // driver that has gone; buffers made before keep working or fall silent.
    virtual ~CSoundDevice();
    CSoundDevice(const CSoundDevice&) = delete;
    CSoundDevice& operator=(const CSoundDevice&) = delete;

    // 0, or 1 when the driver could not be created (nothing is published
    // then and the device keeps its old driver).
    int Create(std::shared_ptr<ISoundCardDriver> driver, const SOUNDFORMAT& format);

private:
    std::shared_ptr<ISoundCardDriver> driver_;
};

// The driver published by the last successful CSoundDevice::Create, null
// before it and after its device has gone.
ISoundCardDriver* GetSoundCardDriver();

// The decoder factory made by the last successful CSoundDevice::Create.
std::shared_ptr<CSoundDecoderFactory> GetSoundDecoderFactory();

}  // namespace QelSDK
