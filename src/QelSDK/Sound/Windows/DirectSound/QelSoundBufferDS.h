#pragma once
// A sound buffer on DirectSound: a secondary buffer with volume and pan
// control, addressed in frames.

#include <memory>

#include "QelSDK/Sound/QelSoundBuffer.h"
#include "QelSDK/template/com_ptr.h"
#include "platform/audio/DirectSound.h"

namespace QelSDK {

class CSoundCardDriverDS;

// The PCM format record of a DirectSound buffer: a frame is `channels`
// samples of `bits` / 8 whole bytes each.
platform::WAVEFORMATEX PcmWaveFormat(int rate, int bits, int channels);

class CSoundBufferDS : public ISoundBuffer {
public:
    // The driver is only looked at by Create; a buffer whose driver has
    // gone cannot be created again.
    explicit CSoundBufferDS(std::weak_ptr<CSoundCardDriverDS> driver);
    ~CSoundBufferDS() override;

    int Create(int rate, int bits, int channels, int frames) override;
    void Release() override;
    int Lock(int start, int frames, void** first, int* firstFrames, void** second,
             int* secondFrames) override;
    int Unlock(void* first, int firstFrames, void* second, int secondFrames) override;
    int Play(bool loop) override;
    int Stop() override;
    int GetPosition(int* playFrame, int* writeFrame) override;
    int SetPosition(int frame) override;
    int SetVolume(int volume) override;
    int GetVolume() override;
    bool IsPlaying() override;

private:
    // The buffer after the checks of a call on it; null when there is none.
    platform::IDirectSoundBuffer* Checked() const;
    // Frames in bytes; false when the count does not fit DirectSound's.
    bool ToBytes(int frames, platform::DWORD* bytes) const;

    com_ptr<platform::IDirectSoundBuffer> buffer_;
    platform::WAVEFORMATEX format_{};
    std::weak_ptr<CSoundCardDriverDS> driver_;
};

}  // namespace QelSDK
