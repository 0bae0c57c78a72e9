#pragma once
// The sound-card driver over DirectSound, loaded at run time from
// "dsound.dll". It keeps a silent looping buffer playing while it lives.

#include <memory>
#include <string>

#include "QelSDK/Auxiliary/Windows/QelDllWrapper.h"
#include "QelSDK/Sound/QelSoundCardDriver.h"
#include "QelSDK/template/com_ptr.h"
#include "platform/audio/DirectSound.h"
#include "platform/Types.h"

namespace QelSDK {

class CSoundCardDriverDS : public ISoundCardDriver,
                           public std::enable_shared_from_this<CSoundCardDriverDS> {
public:
    // Nothing is loaded or created yet. Buffers made by a driver that is
    // held by a shared pointer stay safe after the driver has gone.
    explicit CSoundCardDriverDS(platform::WindowHandle window);
    ~CSoundCardDriverDS() override;

    // 0; 1 DirectSound could not be loaded or created; 2 no cooperative
    // level could be set.
    int Create(int rate, int bits, int channels) override;
    // Stops and releases the silent buffer, then DirectSound. The primary
    // buffer stays until the next Create; the library stays loaded.
    void Release() override;
    int CapsReport(std::string& report) override;
    std::shared_ptr<ISoundBuffer> CreateBuffer() override;
    std::shared_ptr<ISoundBuffer> CreateBuffer2() override;

    // The DirectSound object, null when there is none.
    platform::IDirectSound* GetDirectSound() const { return ds_.get(); }

private:
    int LoadDirectSound();
    void StartSilentBuffer();

    CDllWrapper dll_;
    com_ptr<platform::IDirectSound> ds_;
    com_ptr<platform::IDirectSoundBuffer> primary_;
    platform::WindowHandle window_;
    com_ptr<platform::IDirectSoundBuffer> silent_;
};

}  // namespace QelSDK
