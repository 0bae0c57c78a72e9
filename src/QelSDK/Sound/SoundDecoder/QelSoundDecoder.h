#pragma once
// A sound file decoded to PCM frames. Counts and positions are in frames.

#include <memory>
#include <string>

namespace QelSDK {

// Seek origins of ISoundDecoder::Seek.
inline constexpr int kSoundSeekBegin = 0;
inline constexpr int kSoundSeekEnd = 1;
inline constexpr int kSoundSeekCurrent = 2;

class ISoundDecoder {
public:
    virtual ~ISoundDecoder() = default;
    // 0 when this decoder takes the file.
    virtual int Probe(const std::string& fileName) = 0;
    // A new, unopened decoder of the same kind.
    virtual std::shared_ptr<ISoundDecoder> Create() = 0;
    virtual int Open(const std::string& fileName) = 0;
    // Frames read.
    virtual unsigned Read(void* destination, unsigned frames) = 0;
    virtual int Seek(int frame, int origin) = 0;
    virtual void Close() = 0;
    virtual int Tell() = 0;
    virtual int GetTotal() = 0;
    virtual int GetRate() = 0;
    virtual int GetChannels() = 0;
    virtual int GetBits() = 0;
};

}  // namespace QelSDK
