#pragma once
// RIFF WAVE files of PCM samples, taken by their extension "wav".

#include <cstdint>
#include <memory>
#include <string>

#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoder.h"

namespace QelSDK {

class CSoundDecoderWave : public ISoundDecoder {
public:
    CSoundDecoderWave() = default;
    ~CSoundDecoderWave() override;

    // 0 for a name whose extension is "wav" in any case; the file is not
    // looked at.
    int Probe(const std::string& fileName) override;
    std::shared_ptr<ISoundDecoder> Create() override;
    // 0; 1 the file cannot be opened; 2 no RIFF WAVE header; 3 no usable
    // format or sample data within the first 2048 bytes.
    int Open(const std::string& fileName) override;
    // The same over bytes already open, for example a block in memory; the
    // name only goes into log lines.
    int OpenReader(std::shared_ptr<IFileRead> reader, const std::string& fileName);
    unsigned Read(void* destination, unsigned frames) override;
    int Seek(int frame, int origin) override;
    void Close() override;
    int Tell() override;
    int GetTotal() override { return frames_; }
    int GetRate() override { return static_cast<int>(format_.rate); }
    int GetChannels() override { return format_.channels; }
    int GetBits() override { return format_.bits; }

private:
    // The "fmt " chunk's first 20 bytes.
    struct Format {
        std::uint16_t formatTag;
        std::uint16_t channels;
        std::uint32_t rate;
        std::uint32_t averageBytes;
        std::uint16_t blockAlign;
        std::uint16_t bits;
        std::uint16_t extraSize;
        std::uint8_t more[2];
    };
    static_assert(sizeof(Format) == 20);

    int ReadHeader(const std::string& fileName);
    int FrameBytes() const { return format_.bits / 8 * format_.channels; }

    CFileRead file_;
    std::shared_ptr<IFileRead> given_;
    IFileRead* reader_ = nullptr;  // file_ or given_, null when closed
    Format format_{};
    int frames_ = 0;
    int dataOffset_ = 0;
};

}  // namespace QelSDK
