#pragma once
// Ogg Vorbis files, taken by their first bytes "OggS", decoded to 16-bit
// samples by libvorbisfile reading through the engine's file reader.

#include <vorbis/vorbisfile.h>

#include <memory>
#include <string>

#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoder.h"

namespace QelSDK {

class CSoundDecoderOggVorbis : public ISoundDecoder {
public:
    CSoundDecoderOggVorbis();
    ~CSoundDecoderOggVorbis() override;
    CSoundDecoderOggVorbis(const CSoundDecoderOggVorbis&) = delete;
    CSoundDecoderOggVorbis& operator=(const CSoundDecoderOggVorbis&) = delete;

    // 0 when the file begins with "OggS"; 1 it cannot be opened; 2 it
    // begins otherwise.
    int Probe(const std::string& fileName) override;
    std::shared_ptr<ISoundDecoder> Create() override;
    // 0; 1 the file cannot be opened; 2 not an Ogg Vorbis stream; 3 not
    // seekable.
    int Open(const std::string& fileName) override;
    // The same over bytes already open, for example a block in memory.
    int OpenReader(std::shared_ptr<IFileRead> reader);
    unsigned Read(void* destination, unsigned frames) override;
    // The library's result: 0, or negative on failure.
    int Seek(int frame, int origin) override;
    void Close() override;
    int Tell() override;
    int GetTotal() override;
    int GetRate() override;
    int GetChannels() override;
    int GetBits() override;

private:
    int OpenStream();
    bool CheckOpen();

    static size_t ReadCallback(void* ptr, size_t size, size_t count, void* source);
    static int SeekCallback(void* source, ogg_int64_t offset, int whence);
    static int CloseCallback(void* source);
    static long TellCallback(void* source);

    CFileRead file_;
    OggVorbis_File vorbis_;
    bool opened_ = false;
    // Of the format told when the stream was opened: a chained file may go
    // on with more channels, but a read never takes more bytes than the
    // frames asked for hold in that format.
    int frameBytes_ = 0;
    // Where the samples ended when a read reached the end of the stream,
    // -1 before: a damaged file may state a longer total than it holds.
    ogg_int64_t endSeen_ = -1;
    std::shared_ptr<IFileRead> given_;
    IFileRead* reader_ = nullptr;  // file_ or given_ while open
};

}  // namespace QelSDK
