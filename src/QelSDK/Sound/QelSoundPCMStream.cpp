#include "QelSDK/Sound/QelSoundPCMStream.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <thread>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Sound/QelSoundDevice.h"

namespace QelSDK {
namespace {

constexpr int kIdleWaitMs = 100;
constexpr int kPlayingWaitMs = 500;

// Frames of `ms` milliseconds at `rate`, within 0 and the int range.
int FramesOf(int rate, int ms) {
    double frames = static_cast<double>(rate) * ms * 0.001;
    return static_cast<int>(
        std::clamp(frames, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

// Sleeps, looking at the stop flag often enough that a stop is never kept
// waiting by a long wait.
void SleepUnlessStopped(int ms, const std::atomic<bool>* stop) {
    constexpr int kSlice = 10;
    for (int waited = 0; waited < ms && !stop->load(); waited += kSlice)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kSlice, ms - waited)));
}

}  // namespace

CSoundPCMStream::~CSoundPCMStream() { Release(); }

void CSoundPCMStream::Play() {
    if (CheckBuffer()) buffer_->Play(true);
}

void CSoundPCMStream::SetLoop(bool loop) {
    CheckBuffer();
    loop_ = loop;
}

void CSoundPCMStream::SetLoopStart(int milliseconds) {
    lock_.Enter();
    loopStart_ = FramesOf(rate_, milliseconds);
    // A loop start at or past the end would loop nothing but silence.
    if (buffer_ && loopStart_ >= decoder_->GetTotal()) loopStart_ = 0;
    lock_.Leave();
}

int CSoundPCMStream::CursorAdvance(int cursor) const {
    int d = cursor - cursor_;
    return cursor < cursor_ ? d + RingFrames() : d;
}

void CSoundPCMStream::SetPosition(int milliseconds) {
    if (!CheckBuffer()) return;
    lock_.Enter();
    int p = FramesOf(rate_, milliseconds);
    int w = p % RingFrames();
    bool wasPlaying = buffer_->IsPlaying();
    buffer_->Stop();
    buffer_->SetPosition(w);
    decoder_->Seek(p, kSoundSeekBegin);
    played_ = p;
    cursor_ = w;
    writeFrame_ = w;
    Fill(w, RingFrames() / 2);
    if (wasPlaying) buffer_->Play(true);
    lock_.Leave();
}

int CSoundPCMStream::GetPosition() {
    if (!CheckBuffer()) return 0;
    lock_.Enter();
    int c = 0;
    buffer_->GetPosition(&c, nullptr);
    std::int64_t p = static_cast<std::int64_t>(played_) + CursorAdvance(c);
    std::int64_t total = decoder_->GetTotal();
    if (total < p) p = loop_ ? loopStart_ + p - total : 0;
    int ms = static_cast<int>(static_cast<double>(p) * 1000.0 / rate_);
    lock_.Leave();
    return ms;
}

void CSoundPCMStream::Release() {
    worker_.Stop();
    buffer_.reset();
    rate_ = bits_ = channels_ = 0;
    writeFrame_ = cursor_ = played_ = loopStart_ = 0;
}

int CSoundPCMStream::Load(const std::string& fileName) {
    Release();
    std::shared_ptr<ISoundDecoder> decoder;
    if (int failed = OpenDecoder(QEL_HERE, fileName, decoder)) return failed;
    auto buffer = NewBuffer();
    rate_ = decoder->GetRate();
    bits_ = decoder->GetBits();
    channels_ = decoder->GetChannels();
    decoder_ = decoder;
    fileName_ = fileName;
    if (!buffer || buffer->Create(rate_, bits_, channels_, RingFrames()) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("%s のバッファ作成に失敗"), fileName.c_str());
        // Without a buffer nothing is loaded: the name goes with the format,
        // so that players skip the sound instead of reporting every call.
        rate_ = bits_ = channels_ = 0;
        fileName_.clear();
        decoder_.reset();
        return 2;
    }
    buffer_ = std::move(buffer);
    pcm_.assign(static_cast<std::size_t>(RingFrames()) * FrameBytes(), SilenceByte());
    Fill(0, RingFrames() / 2);
    worker_.SetFunction([this](const std::atomic<bool>* stop) { return RefillLoop(stop); });
    worker_.Start(2);
    return 0;
}

void CSoundPCMStream::Fill(int start, int frames) {
    if (frames <= 0) return;
    void* first = nullptr;
    void* second = nullptr;
    int firstFrames = 0, secondFrames = 0;
    if (buffer_->Lock(start, frames, &first, &firstFrames, &second, &secondFrames) != 0) return;
    const std::size_t frameBytes = static_cast<std::size_t>(FrameBytes());
    std::uint8_t* at = pcm_.data() + static_cast<std::size_t>(start) * frameBytes;
    Decode(at, firstFrames);
    std::memcpy(first, at, static_cast<std::size_t>(firstFrames) * frameBytes);
    if (second) {
        Decode(pcm_.data(), secondFrames);
        std::memcpy(second, pcm_.data(), static_cast<std::size_t>(secondFrames) * frameBytes);
    }
    buffer_->Unlock(first, firstFrames, second, secondFrames);
}

void CSoundPCMStream::Decode(std::uint8_t* destination, int frames) {
    const std::size_t frameBytes = static_cast<std::size_t>(FrameBytes());
    unsigned want = static_cast<unsigned>(std::max(0, frames));
    unsigned got = decoder_->Read(destination, want);
    // The sound ended inside this piece: go round to the loop start as often
    // as the piece needs, or close it with silence. Every wrap yields frames
    // or ends the filling, so even a loop of one frame fills the piece.
    while (loop_ && got < want) {
        decoder_->Seek(loopStart_, kSoundSeekBegin);
        unsigned more = decoder_->Read(destination + got * frameBytes, want - got);
        if (more == 0) break;
        got += more;
    }
    if (got < want)
        std::memset(destination + got * frameBytes, SilenceByte(), (want - got) * frameBytes);
    writeFrame_ = (writeFrame_ + frames) % RingFrames();
}

int CSoundPCMStream::Refill() {
    if (!buffer_ || !buffer_->IsPlaying()) return kIdleWaitMs;
    lock_.Enter();
    int c = 0;
    buffer_->GetPosition(&c, nullptr);
    played_ += CursorAdvance(c);
    cursor_ = c;
    const int total = decoder_->GetTotal();
    if (played_ > total) {
        if (!loop_) {
            // The end: stop rewound, with the first second ready again.
            played_ = 0;
            buffer_->Stop();
            SetPosition(0);
            lock_.Leave();
            return 0;
        }
        played_ += loopStart_ - total;
    }
    int from = writeFrame_ % RingFrames();
    int n = c - from;
    if (c < from) n += RingFrames();
    Fill(from, n);
    lock_.Leave();
    return kPlayingWaitMs;
}

unsigned CSoundPCMStream::RefillLoop(const std::atomic<bool>* stop) {
    while (!stop->load()) SleepUnlessStopped(Refill(), stop);
    return 0;
}

bool CSoundPCMStream::GetCurrentSample(int* sample) {
    if (!buffer_ || !buffer_->IsPlaying()) return false;
    int c = 0;
    buffer_->GetPosition(&c, nullptr);
    std::size_t offset = static_cast<std::size_t>(FrameBytes()) * static_cast<std::size_t>(c);
    if (bits_ == 8) {
        // Unsigned around 0x80, scaled to the 16-bit range.
        if (offset >= pcm_.size()) return false;
        *sample = (static_cast<int>(pcm_[offset]) - 0x80) * 256;
        return true;
    }
    offset &= ~std::size_t{1};
    if (offset + 2 > pcm_.size()) return false;
    std::int16_t value;
    std::memcpy(&value, pcm_.data() + offset, 2);
    *sample = value;
    return true;
}

}  // namespace QelSDK
