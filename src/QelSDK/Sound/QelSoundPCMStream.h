#pragma once
// A sound played through a two-second ring buffer that its own thread keeps
// filling from the decoder, optionally looping back to a loop start: music,
// voices and long effects.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/FrameWork/Windows/QelCriticalSection.h"
#include "QelSDK/FrameWork/Windows/QelWorkerThread.h"
#include "QelSDK/Sound/QelSoundPCMBase.h"
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoder.h"

namespace QelSDK {

class CSoundPCMStream : public CSoundPCMBase {
public:
    CSoundPCMStream() = default;
    // Stops the refill thread before anything it uses goes.
    ~CSoundPCMStream() override;

    // The ring always loops; the end of the sound is the refill's business.
    void Play() override;
    void SetLoop(bool loop) override;
    void SetLoopStart(int milliseconds);
    void SetPosition(int milliseconds) override;
    bool IsLoop() override { return loop_; }
    int GetPosition() override;
    // Stops the refill thread, then drops the buffer. The decoder and the
    // PCM copy stay until the next load.
    void Release() override;
    int Load(const std::string& fileName) override;
    bool GetCurrentSample(int* sample) override;

protected:
    // One round of the refill thread: tops the ring up to the play cursor
    // and handles the end of the sound. Answers how long to wait before the
    // next round, in milliseconds.
    int Refill();

private:
    // Two seconds; a rate stated by a damaged file may make that more than
    // an int holds, and such a ring is one no buffer can be made for.
    int RingFrames() const {
        return static_cast<int>(
            std::min<std::int64_t>(std::int64_t{rate_} * 2, std::numeric_limits<int>::max()));
    }
    int FrameBytes() const { return bits_ / 8 * channels_; }
    // Silence of the format: 8-bit samples are unsigned around 0x80.
    int SilenceByte() const { return bits_ == 8 ? 0x80 : 0; }
    // Frames the play cursor moved since it was last seen.
    int CursorAdvance(int cursor) const;
    void Fill(int start, int frames);
    void Decode(std::uint8_t* destination, int frames);
    unsigned RefillLoop(const std::atomic<bool>* stop);

    std::shared_ptr<ISoundDecoder> decoder_;
    std::atomic<bool> loop_{false};
    int writeFrame_ = 0;
    int cursor_ = 0;
    int played_ = 0;
    std::vector<std::uint8_t> pcm_;
    CCriticalSection lock_;
    int loopStart_ = 0;
    CWorkerThread worker_;
};

}  // namespace QelSDK
