/*
 * Decodes a whole file into one buffer at load; playing, looping and seeking are then plain calls
 * on that buffer, with no refill thread. Play and the position calls need a successful Load first.
 * Positions turn from milliseconds into frames and back through rate_, which Load sets and Release
 * zeroes.
 */
#include "QelSDK/Sound/QelSoundPCMStatic.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Sound/QelSoundDevice.h"

namespace QelSDK {

void CSoundPCMStatic::Play() {
    if (CheckBuffer()) buffer_->Play(loop_);
}

void CSoundPCMStatic::SetLoop(bool loop) {
    // The buffer takes its loop mode only from Play, so a playing sound is played again with the
    // new flag, going on from its current position.
    if (CheckBuffer() && buffer_->IsPlaying()) buffer_->Play(loop);
    loop_ = loop;
}

void CSoundPCMStatic::SetPosition(int milliseconds) {
    if (!CheckBuffer()) return;
    // In 64 bits: a long sound at a high rate passes 2^32 on the way.
    std::int64_t frame = static_cast<std::int64_t>(std::max(0, milliseconds)) * rate_ / 1000;
    // 1500 ms at 44100 Hz gives frame 66150; the cap keeps a huge result from overflowing the
    // narrowing to int.
    buffer_->SetPosition(
        static_cast<int>(std::min<std::int64_t>(frame, std::numeric_limits<int>::max())));
}

int CSoundPCMStatic::GetPosition() {
    if (!CheckBuffer()) return 0;
    int frame = 0;
    buffer_->GetPosition(&frame, nullptr);
    return rate_ ? static_cast<int>(static_cast<std::int64_t>(frame) * 1000 / rate_) : 0;
}

void CSoundPCMStatic::Release() {
    // The file name and loop_ stay, so Reload can still find the file.
    buffer_.reset();
    rate_ = bits_ = channels_ = 0;
}

int CSoundPCMStatic::Load(const std::string& fileName) {
    Release();
    std::shared_ptr<ISoundDecoder> decoder;
    if (int failed = OpenDecoder(QEL_HERE, fileName, decoder)) return failed;
    const int rate = decoder->GetRate(), bits = decoder->GetBits();
    const int channels = decoder->GetChannels(), total = decoder->GetTotal();
    auto buffer = NewBuffer();
    if (!buffer || buffer->Create(rate, bits, channels, total) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("%s のバッファ作成に失敗"), fileName.c_str());
        return 2;
    }
    void* first = nullptr;
    void* second = nullptr;
    int firstFrames = 0, secondFrames = 0;
    if (buffer->Lock(0, total, &first, &firstFrames, &second, &secondFrames) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("%s のバッファロックに失敗"), fileName.c_str());
        return 2;
    }
    decoder->Read(first, static_cast<unsigned>(firstFrames));
    buffer->Unlock(first, firstFrames, second, secondFrames);
    // The members are set only once the buffer is filled, so a failure on the way leaves the sound
    // without buffer or format.
    buffer_ = std::move(buffer);
    rate_ = rate;
    bits_ = bits;
    channels_ = channels;
    fileName_ = fileName;
    return 0;
}

bool CSoundPCMStatic::GetCurrentSample(int*) {
    AssertReport(QEL_HERE, true, SJIS("現在未実装です"));
    return false;
}

}  // namespace QelSDK
