/*
 * Reads PCM frames straight out of a RIFF WAVE file, without converting them. Both ways of opening
 * set reader_ and let ReadHeader find the format and the sample data, after which the reader
 * stands on the first frame. The reader's own byte position is the only record of progress: Tell
 * derives the frame from it, and Read and Seek build on that. A header that is refused closes the
 * decoder again, so the frame size is not zero after a successful open.
 */
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoderWave.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {
namespace {

constexpr int kHeaderBytes = 2048;
constexpr int kMinRate = 100;
constexpr int kMaxRate = 200000;

// The top byte is widened first, because shifting a value of 128 or more by 24 would overflow a
// signed int. Bytes 44 AC 00 00 (hex) give 44100.
std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

CSoundDecoderWave::~CSoundDecoderWave() { Close(); }

int CSoundDecoderWave::Probe(const std::string& fileName) {
    return ToLower(GetPathExtension(fileName)) == "wav" ? 0 : 1;
}

std::shared_ptr<ISoundDecoder> CSoundDecoderWave::Create() {
    return std::make_shared<CSoundDecoderWave>();
}

int CSoundDecoderWave::Open(const std::string& fileName) {
    Close();
    if (file_.Open(fileName) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("%s の読み込みに失敗"), fileName.c_str());
        return 1;
    }
    reader_ = &file_;
    return ReadHeader(fileName);
}

int CSoundDecoderWave::OpenReader(std::shared_ptr<IFileRead> reader, const std::string& fileName) {
    Close();
    if (!reader) return 1;
    given_ = std::move(reader);
    reader_ = given_.get();
    return ReadHeader(fileName);
}

// Expects reader_ at the start of the file. The buffer begins as zeros, so a file shorter than the
// header simply fails the comparisons.
int CSoundDecoderWave::ReadHeader(const std::string& fileName) {
    std::vector<std::uint8_t> head(kHeaderBytes, 0);
    const std::uint64_t got =
        static_cast<std::uint64_t>(std::max(0, reader_->Read(head.data(), kHeaderBytes)));
    if (std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("%s はwaveファイルでありません"), fileName.c_str());
        Close();
        return 2;
    }
    // Chunk positions are 64-bit and every chunk read lies inside the bytes
    // read, so no size near 2^32 can wrap the walk or loop it.
    bool haveFormat = false, haveData = false;
    std::uint64_t dataSize = 0, dataOffset = 0;
    // Starts behind "RIFF", the size and "WAVE". With a 16-byte "fmt " chunk at 12 the next chunk
    // is at 12 + 8 + 16 = 36, and if that is "data" its samples begin at 44. The two chunks may
    // come in either order.
    for (std::uint64_t pos = 12; pos + 8 <= got && !(haveFormat && haveData);) {
        const std::uint8_t* chunk = head.data() + pos;
        std::uint64_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Takes no more than the record, the chunk or the bytes read can give. A 16-byte
            // format chunk leaves the last four bytes of the record zero.
            std::uint64_t n = std::min<std::uint64_t>({sizeof(Format), size, got - (pos + 8)});
            std::uint8_t bytes[sizeof(Format)] = {};
            std::memcpy(bytes, chunk + 8, static_cast<std::size_t>(n));
            std::memcpy(&format_, bytes, sizeof(Format));
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            dataSize = size;
            dataOffset = pos + 8;
            haveData = true;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    // Also keeps FrameBytes() above zero, which the divisions here and in Read and Tell depend on.
    const bool frameOk = (format_.bits == 8 || format_.bits == 16) && format_.channels > 0;
    const bool rateOk = format_.rate >= kMinRate && format_.rate <= kMaxRate;
    if (!haveFormat || !haveData || !frameOk || !rateOk) {
        LogMessage(QEL_HERE, 0, SJIS("%s はwaveファイルでありません"), fileName.c_str());
        Close();
        return 3;
    }
    // A data chunk claiming more than the file holds is cut to the file.
    std::uint64_t fileSize = static_cast<std::uint64_t>(std::max(0, reader_->GetSize()));
    // With 4-byte frames, a chunk at 44 claiming 4000 bytes in a file of 1044 is cut to 1000
    // bytes, or 250 frames.
    dataSize = std::min(dataSize, fileSize > dataOffset ? fileSize - dataOffset : 0);
    dataOffset_ = static_cast<int>(dataOffset);
    frames_ = static_cast<int>(dataSize / static_cast<std::uint64_t>(FrameBytes()));
    // The header read has moved the reader past the first samples, so it is put back; Tell then
    // gives 0.
    reader_->Seek(dataOffset_, kSeekBegin);
    return 0;
}

unsigned CSoundDecoderWave::Read(void* destination, unsigned frames) {
    if (!reader_) return 0;
    // Reading stops at the end of the data chunk, so chunks that follow it are not played as
    // samples. The second limit keeps the byte count within an int.
    const std::int64_t left = static_cast<std::int64_t>(frames_) - Tell();
    std::int64_t n = std::min<std::int64_t>(frames, std::max<std::int64_t>(0, left));
    n = std::min<std::int64_t>(n, std::numeric_limits<int>::max() / FrameBytes());
    if (n <= 0) return 0;
    int bytes = reader_->Read(destination, static_cast<int>(n) * FrameBytes());
    return static_cast<unsigned>(std::max(0, bytes) / FrameBytes());
}

int CSoundDecoderWave::Seek(int frame, int origin) {
    if (!reader_) return 1;
    std::int64_t base = origin == kSoundSeekEnd       ? frames_
                        : origin == kSoundSeekCurrent ? Tell()
                                                      : 0;
    // For 4-byte frames with data at 44, frame 100 is byte 44 + 400 = 444. A target before the
    // first frame is refused and the position stays.
    std::int64_t to = dataOffset_ + (base + frame) * FrameBytes();
    if (to < dataOffset_ || to > std::numeric_limits<int>::max()) return 1;
    return reader_->Seek(static_cast<int>(to), kSeekBegin);
}

// Clearing the format and the count makes the inline getters answer 0 once closed.
void CSoundDecoderWave::Close() {
    if (reader_) reader_->Close();
    reader_ = nullptr;
    given_.reset();
    format_ = {};
    frames_ = 0;
    dataOffset_ = 0;
}

int CSoundDecoderWave::Tell() {
    if (!reader_) return 0;
    // A position before the data counts as frame 0.
    return std::max(0, reader_->GetPosition() - dataOffset_) / FrameBytes();
}

}  // namespace QelSDK
