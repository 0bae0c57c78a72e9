/*
 * Wraps one DirectSound secondary buffer and converts between the frames of its callers and the
 * bytes of DirectSound. Create fixes the format, and its block size is the factor for every later
 * conversion. Calls that work on the buffer fetch it through Checked, which reports a missing one,
 * and then return failure, silence or "not playing". Counts going in pass ToBytes, which refuses
 * what DirectSound cannot hold. The driver is held weakly, so a buffer does not keep it alive.
 */
#include "QelSDK/Sound/Windows/DirectSound/QelSoundBufferDS.h"

#include <cstdint>
#include <limits>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Sound/QelSoundVolume.h"
#include "QelSDK/Sound/Windows/DirectSound/QelSoundCardDriverDS.h"

namespace QelSDK {

using platform::DWORD;

namespace {

// Volume control has to be asked for at creation, or DirectSound refuses SetVolume later. The
// first flag asks for more accurate play positions, and the last keeps the buffer in software
// mixing.
constexpr DWORD kBufferFlags = platform::DSBCAPS_GETCURRENTPOSITION2 |
                               platform::DSBCAPS_CTRLVOLUME | platform::DSBCAPS_CTRLPAN |
                               platform::DSBCAPS_LOCSOFTWARE;
static_assert(kBufferFlags == 0x100C8);

}  // namespace

// For 44100 Hz, 16 bits and 2 channels the block is 16 / 8 * 2 = 4 bytes and the average 176400
// bytes a second.
platform::WAVEFORMATEX PcmWaveFormat(int rate, int bits, int channels) {
    platform::WAVEFORMATEX f{};
    f.wFormatTag = platform::WAVE_FORMAT_PCM;
    f.nChannels = static_cast<std::uint16_t>(channels);
    f.nSamplesPerSec = static_cast<DWORD>(rate);
    f.nBlockAlign = static_cast<std::uint16_t>(bits / 8 * channels);
    f.nAvgBytesPerSec = static_cast<DWORD>(rate) * f.nBlockAlign;
    f.wBitsPerSample = static_cast<std::uint16_t>(bits);
    return f;
}

CSoundBufferDS::CSoundBufferDS(std::weak_ptr<CSoundCardDriverDS> driver)
    : driver_(std::move(driver)) {}

CSoundBufferDS::~CSoundBufferDS() = default;

// The old buffer goes first, so after a failure there is none, rather than one that disagrees with
// format_. The format must be filled before ToBytes, which multiplies by its block size.
int CSoundBufferDS::Create(int rate, int bits, int channels, int frames) {
    Release();
    format_ = PcmWaveFormat(rate, bits, channels);

    platform::DSBUFFERDESC desc{};
    desc.dwSize = platform::kDsBufferDescSize;
    desc.dwFlags = kBufferFlags;
    desc.lpwfxFormat = &format_;
    desc.guid3DAlgorithm = platform::GUID_NULL;
    // A length DirectSound cannot state is one it refuses.
    DWORD bytes = 0;
    bool sized = ToBytes(frames, &bytes);
    desc.dwBufferBytes = sized ? bytes : 0;

    // The locked pointer keeps the driver alive until the call is over. A driver that is gone or
    // has no DirectSound ends in the same log line and result 1 as a refused buffer.
    auto driver = driver_.lock();
    platform::IDirectSound* ds = driver ? driver->GetDirectSound() : nullptr;
    platform::IDirectSoundBuffer* made = nullptr;
    if (ds && platform::Failed(ds->CreateSoundBuffer(&desc, &made, nullptr))) made = nullptr;
    if (!made) {
        LogMessage(
            QEL_HERE, 0,
            SJIS("%d Hz %d Bit %d Channel %d Sample のサウンドバッファが作成できませんでした"),
            rate, bits, channels, frames);
        return 1;
    }
    buffer_ = made;
    return 0;
}

void CSoundBufferDS::Release() { buffer_.Release(); }

platform::IDirectSoundBuffer* CSoundBufferDS::Checked() const {
    AssertReport(QEL_HERE, !buffer_, SJIS("まだ作成されていません"));
    // Reports once more through the pointer when the user went on.
    return buffer_.operator->();
}

// The product is taken in 64 bits: with 4-byte frames 1073741823 frames fit, while one more makes
// 2^32 bytes and is refused. `bytes` is written only on success.
bool CSoundBufferDS::ToBytes(int frames, DWORD* bytes) const {
    if (frames < 0) return false;
    std::uint64_t n = static_cast<std::uint64_t>(frames) * format_.nBlockAlign;
    if (n > std::numeric_limits<DWORD>::max()) return false;
    *bytes = static_cast<DWORD>(n);
    return true;
}

// The buffer is a ring, so a region running over its end comes back in two parts: 200 frames from
// frame 900 of 1000 give 100 at the end and 100 at the start. `second` and `secondFrames` may be
// null, `first` and `firstFrames` may not.
int CSoundBufferDS::Lock(int start, int frames, void** first, int* firstFrames, void** second,
                         int* secondFrames) {
    platform::IDirectSoundBuffer* b = Checked();
    DWORD offset, bytes;
    // The missing buffer is tested first, so the conversions run only with a format that
    // DirectSound has accepted.
    if (!b || !ToBytes(start, &offset) || !ToBytes(frames, &bytes)) return 1;
    DWORD n1 = 0, n2 = 0;
    void* p2 = nullptr;
    if (platform::Failed(b->Lock(offset, bytes, first, &n1, &p2, &n2, 0))) return 1;
    *firstFrames = static_cast<int>(n1 / format_.nBlockAlign);
    if (second) *second = p2;
    if (secondFrames) *secondFrames = static_cast<int>(n2 / format_.nBlockAlign);
    return 0;
}

// Takes the pointers that Lock gave, with the frames written to each part. An unused second part
// is passed as null and 0.
int CSoundBufferDS::Unlock(void* first, int firstFrames, void* second, int secondFrames) {
    platform::IDirectSoundBuffer* b = Checked();
    DWORD n1, n2;
    if (!b || !ToBytes(firstFrames, &n1) || !ToBytes(secondFrames, &n2)) return 1;
    return platform::Failed(b->Unlock(first, n1, second, n2)) ? 1 : 0;
}

// Starts from the buffer's current position; 1 means that there is no buffer.
int CSoundBufferDS::Play(bool loop) {
    platform::IDirectSoundBuffer* b = Checked();
    if (!b) return 1;
    b->Play(0, 0, loop ? platform::DSBPLAY_LOOPING : 0);
    return 0;
}

int CSoundBufferDS::Stop() {
    platform::IDirectSoundBuffer* b = Checked();
    if (!b) return 1;
    b->Stop();
    return 0;
}

// Either pointer may be null when that position is not wanted. With 4-byte frames, byte 4000 is
// frame 1000.
int CSoundBufferDS::GetPosition(int* playFrame, int* writeFrame) {
    platform::IDirectSoundBuffer* b = Checked();
    DWORD play = 0, write = 0;
    if (!b || platform::Failed(b->GetCurrentPosition(&play, &write))) return 1;
    if (playFrame) *playFrame = static_cast<int>(play / format_.nBlockAlign);
    if (writeFrame) *writeFrame = static_cast<int>(write / format_.nBlockAlign);
    return 0;
}

int CSoundBufferDS::SetPosition(int frame) {
    platform::IDirectSoundBuffer* b = Checked();
    DWORD offset;
    if (!b || !ToBytes(frame, &offset)) return 1;
    return platform::Failed(b->SetCurrentPosition(offset)) ? 1 : 0;
}

// A volume above full is reported but still goes on to the conversion. DirectSound takes
// hundredths of a decibel, and its own result code is returned here, not the 0 or 1 of the other
// calls.
int CSoundBufferDS::SetVolume(int volume) {
    AssertReport(QEL_HERE, volume > kVolumeFull, SJIS("引数の値が大きすぎます %d"), volume);
    platform::IDirectSoundBuffer* b = Checked();
    if (!b) return 1;
    return b->SetVolume(VolumeToHundredths(volume));
}

int CSoundBufferDS::GetVolume() {
    platform::IDirectSoundBuffer* b = Checked();
    platform::LONG hundredths = 0;
    // A level that cannot be read is reported as silence.
    if (!b || platform::Failed(b->GetVolume(&hundredths))) return 0;
    return HundredthsToVolume(hundredths);
}

bool CSoundBufferDS::IsPlaying() {
    platform::IDirectSoundBuffer* b = Checked();
    DWORD status = 0;
    if (!b || platform::Failed(b->GetStatus(&status))) return false;
    // The status is a set of flags, and a looping buffer has another one set too, so only the
    // playing bit is tested.
    return (status & platform::DSBSTATUS_PLAYING) != 0;
}

}  // namespace QelSDK
