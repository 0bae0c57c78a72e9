#pragma once
// What the static and the streamed PCM sound share: the buffer they play
// through, its format and the file it came from.

#include <memory>
#include <string>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Sound/QelSound.h"
#include "QelSDK/Sound/QelSoundBuffer.h"
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoder.h"

namespace QelSDK {

class CSoundPCMBase : public ISound {
public:
    void Stop() override;
    void SetVolume(int volume) override;
    int GetVolume() override;
    bool IsPlay() override;
    int Reload() override;
    void Close() override;
    std::string GetFileName() override { return fileName_; }
    SOUNDFORMAT GetFormat() override { return {rate_, bits_, channels_}; }
    bool GetCurrentLevel(float* level) override;

protected:
    // True when there is a buffer; else reports that there is none.
    bool CheckBuffer() const;
    // A new buffer of the current driver, null when there is no driver.
    static std::shared_ptr<ISoundBuffer> NewBuffer();
    // The first steps of a load: a decoder for the file, opened. 0; 1 no
    // decoder takes the file; 2 it cannot be opened. Failures are logged
    // with the caller's location.
    static int OpenDecoder(const SOURCELOCATION& where, const std::string& fileName,
                           std::shared_ptr<ISoundDecoder>& decoder);

    std::shared_ptr<ISoundBuffer> buffer_;
    int rate_ = 0;
    int bits_ = 0;
    int channels_ = 0;
    std::string fileName_;
};

}  // namespace QelSDK
