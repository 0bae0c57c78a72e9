/*
 * Decodes Ogg Vorbis through libvorbisfile, which gets its bytes from an engine file reader by way
 * of four static callbacks. Both ways of opening set reader_ and meet in OpenStream, which hands
 * the library this object as the callback source. The calls on an open stream first pass
 * CheckOpen, so a closed decoder reports and returns a neutral value or an error. Read records
 * where the samples really ended, and GetTotal and seeks from the end use that from then on. Close
 * undoes it all and also runs before each open and on destruction.
 */
#include "QelSDK/Sound/SoundDecoder/QelSoundDecoderOggVorbis.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {
namespace {

constexpr int kBits = 16;
// A damaged stream may have many gaps; each read skips only so many before
// it gives up with what it has.
constexpr int kMaxHolesPerRead = 16;

// The library counts in 64 bits, the interface in int: 3000000000 frames become 2147483647 instead
// of wrapping to a negative count.
int ClampToInt(ogg_int64_t v) {
    return static_cast<int>(std::clamp<ogg_int64_t>(v, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
}

}  // namespace

CSoundDecoderOggVorbis::CSoundDecoderOggVorbis() { std::memset(&vorbis_, 0, sizeof vorbis_); }

CSoundDecoderOggVorbis::~CSoundDecoderOggVorbis() { Close(); }

// Works on a reader of its own, so a stream already open in this decoder keeps its position.
int CSoundDecoderOggVorbis::Probe(const std::string& fileName) {
    CFileRead probe;
    if (probe.Open(fileName) != 0) return 1;
    char magic[4] = {};
    // A file of fewer than four bytes is not Ogg.
    bool ogg = probe.Read(magic, 4) == 4 && std::memcmp(magic, "OggS", 4) == 0;
    probe.Close();
    return ogg ? 0 : 2;
}

std::shared_ptr<ISoundDecoder> CSoundDecoderOggVorbis::Create() {
    return std::make_shared<CSoundDecoderOggVorbis>();
}

int CSoundDecoderOggVorbis::Open(const std::string& fileName) {
    Close();
    if (file_.Open(fileName) != 0) return 1;
    reader_ = &file_;
    return OpenStream();
}

int CSoundDecoderOggVorbis::OpenReader(std::shared_ptr<IFileRead> reader) {
    Close();
    if (!reader) return 1;
    given_ = std::move(reader);
    reader_ = given_.get();
    return OpenStream();
}

// Needs reader_ set beforehand, since the library reads the headers through the callbacks during
// the open call. On every failure the decoder is left closed, with reader_ null.
int CSoundDecoderOggVorbis::OpenStream() {
    ov_callbacks callbacks{&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};
    if (ov_open_callbacks(this, &vorbis_, nullptr, 0, callbacks) != 0) {
        // The library has cleared itself without closing the reader.
        std::memset(&vorbis_, 0, sizeof vorbis_);
        reader_->Close();
        reader_ = nullptr;
        given_.reset();
        return 2;
    }
    // Set before GetChannels, which would otherwise report a closed stream and give 0. For stereo
    // the frame size becomes 16 / 8 * 2 = 4 bytes.
    opened_ = true;
    frameBytes_ = kBits / 8 * GetChannels();
    if (ov_seekable(&vorbis_) == 0) {
        // Not used, but cleared like any opened stream.
        Close();
        return 3;
    }
    return 0;
}

// AssertReport takes the condition of the bad case, so it fires when the stream is not open. The
// caller must still test the result and leave.
bool CSoundDecoderOggVorbis::CheckOpen() {
    AssertReport(QEL_HERE, !opened_, SJIS("まだ開いていません"));
    return opened_;
}

unsigned CSoundDecoderOggVorbis::Read(void* destination, unsigned frames) {
    if (!CheckOpen()) return 0;
    const int frameBytes = frameBytes_;
    if (frameBytes <= 0) return 0;
    // Cut to the largest whole number of frames whose bytes fit an int: with 4-byte frames that is
    // 2147483644 bytes. The product is taken in 64 bits so that a large frame count cannot wrap.
    const std::uint64_t wanted = std::min<std::uint64_t>(
        static_cast<std::uint64_t>(frames) * frameBytes,
        std::numeric_limits<int>::max() / frameBytes * static_cast<std::uint64_t>(frameBytes));
    auto* out = static_cast<char*>(destination);
    std::uint64_t done = 0;
    int holes = 0;
    while (done < wanted) {
        int ask = static_cast<int>(std::min<std::uint64_t>(wanted - done, 1 << 20));
        // Asks for little-endian, 2-byte, signed samples. One call commonly gives far less than
        // asked, so the loop goes on until the request is filled or the stream ends.
        long got = ov_read(&vorbis_, out + done, ask, 0, 2, 1, nullptr);
        // Zero is the end of the stream, not an error. The position kept here lets GetTotal shrink
        // a stated total that the samples did not reach.
        if (got == 0) {
            endSeen_ = ov_pcm_tell(&vorbis_);
            break;
        }
        if (got == OV_HOLE) {
            AssertReport(QEL_HERE, true, "OV_HOLE");
            // Up to 16 gaps are skipped in one call; the 17th ends it. The frames decoded so far
            // are still returned.
            if (++holes > kMaxHolesPerRead) break;
            continue;
        }
        if (got == OV_EBADLINK) AssertReport(QEL_HERE, true, "OV_EBADLINK");
        // Any other failure ends the read with what was decoded.
        if (got < 0) break;
        done += static_cast<std::uint64_t>(std::min<long>(got, ask));
    }
    // Only whole frames are counted: 10 bytes of 4-byte frames give 2.
    return static_cast<unsigned>(done / static_cast<std::uint64_t>(frameBytes));
}

// Offsets are added in 64 bits to the chosen origin: frame -100 from the end of 1000 frames seeks
// to 900. An origin that is neither end nor current counts from the beginning.
int CSoundDecoderOggVorbis::Seek(int frame, int origin) {
    if (!CheckOpen()) return OV_EINVAL;
    ogg_int64_t to = frame;
    if (origin == kSoundSeekEnd) to += GetTotal();
    if (origin == kSoundSeekCurrent) to += Tell();
    return ov_pcm_seek(&vorbis_, to);
}

void CSoundDecoderOggVorbis::Close() {
    // The library must be cleared while reader_ is still set, because its close callback closes
    // the file through that pointer. Calling this on a closed decoder changes nothing.
    if (opened_) {
        // Clearing closes the reader through the close callback.
        ov_clear(&vorbis_);
        std::memset(&vorbis_, 0, sizeof vorbis_);
        opened_ = false;
        frameBytes_ = 0;
        endSeen_ = -1;
    }
    reader_ = nullptr;
    given_.reset();
}

int CSoundDecoderOggVorbis::Tell() {
    if (!CheckOpen()) return 0;
    return ClampToInt(ov_pcm_tell(&vorbis_));
}

// Link -1 asks for the sum over all links of a chained file. A negative error code from the
// library comes out as 0.
int CSoundDecoderOggVorbis::GetTotal() {
    if (!CheckOpen()) return 0;
    ogg_int64_t total = ov_pcm_total(&vorbis_, -1);
    if (endSeen_ >= 0) total = std::min(total, endSeen_);
    return std::max(0, ClampToInt(total));
}

int CSoundDecoderOggVorbis::GetRate() {
    if (!CheckOpen()) return 0;
    // Link -1 means the bitstream now being decoded, so in a chained file the rate may change as
    // reading goes on.
    vorbis_info* info = ov_info(&vorbis_, -1);
    return info ? ClampToInt(info->rate) : 0;
}

int CSoundDecoderOggVorbis::GetChannels() {
    if (!CheckOpen()) return 0;
    vorbis_info* info = ov_info(&vorbis_, -1);
    return info ? (info->channels & 0xFFFF) : 0;
}

int CSoundDecoderOggVorbis::GetBits() {
    if (!CheckOpen()) return 0;
    return kBits;
}

// Follows the fread contract: the result counts items of `size` bytes, not bytes. The end of the
// data and a failed read both give 0.
size_t CSoundDecoderOggVorbis::ReadCallback(void* ptr, size_t size, size_t count, void* source) {
    auto* self = static_cast<CSoundDecoderOggVorbis*>(source);
    if (!self || !self->reader_ || size == 0) return 0;
    size_t bytes = std::min<size_t>(size * count, std::numeric_limits<int>::max());
    int got = self->reader_->Read(ptr, static_cast<int>(bytes));
    return got > 0 ? static_cast<size_t>(got) / size : 0;
}

int CSoundDecoderOggVorbis::SeekCallback(void* source, ogg_int64_t offset, int whence) {
    auto* self = static_cast<CSoundDecoderOggVorbis*>(source);
    if (!self || !self->reader_) return -1;
    // The reader addresses 32-bit positions.
    if (offset < std::numeric_limits<int>::min() || offset > std::numeric_limits<int>::max())
        return -1;
    // The C library's origins are translated one by one, so the reader's own constants need not
    // have the same values.
    int origin;
    switch (whence) {
        case SEEK_SET:
            origin = kSeekBegin;
            break;
        case SEEK_CUR:
            origin = kSeekCurrent;
            break;
        case SEEK_END:
            origin = kSeekEnd;
            break;
        default:
            return -1;
    }
    return self->reader_->Seek(static_cast<int>(offset), origin);
}

// Reached from ov_clear. It closes the reader but leaves the pointer and the ownership for Close
// to drop.
int CSoundDecoderOggVorbis::CloseCallback(void* source) {
    auto* self = static_cast<CSoundDecoderOggVorbis*>(source);
    if (!self || !self->reader_) return -1;
    self->reader_->Close();
    return 0;
}

long CSoundDecoderOggVorbis::TellCallback(void* source) {
    auto* self = static_cast<CSoundDecoderOggVorbis*>(source);
    if (!self || !self->reader_) return -1;
    return self->reader_->GetPosition();
}

}  // namespace QelSDK
