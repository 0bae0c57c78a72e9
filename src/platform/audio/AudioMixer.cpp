/*
 * Adds the playing voices into 16-bit stereo, in chunks of up to 1024 frames. Each buffer or
 * stream owns an AudioVoice, and Play and Stop put it into or take it out of playing_, the list
 * that Render walks. MixChunk has three routes: direct reading for buffers at the output rate,
 * interpolation for other buffers, and an SDL audio stream for queued sound. All three add into
 * one 32-bit sum that is clamped at the end. StartVoice, StopVoice and MixChunk expect their
 * caller to hold the mixer's mutex.
 */
#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/audio/Resampler.h"

namespace platform {

static_assert(std::endian::native == std::endian::little,
              "16-bit samples are read in place as little-endian");

namespace {

// Full gain times the lowest sample, -32768 * 32768 = -2^30, still fits in 32 bits.
constexpr int kUnityGain = 32768;  // gains are Q15 fixed point
// The sum and scratch vectors are sized from this, so a mixing pass must not exceed it.
constexpr int kChunkFrames = 1024;
constexpr int kOutputFrameBytes = 4;  // 16-bit stereo
// A stream takes at most this much sound ahead of its play position.
constexpr int kMaxQueuedSeconds = 30;

// Level 0 gives 32768 and -600 gives 16423. At -10000 the product is about 0.33 and rounds to 0,
// so the lowest level is truly silent.
std::int32_t GainQ15(int hundredths) {
    return static_cast<std::int32_t>(std::lround(GainOfHundredths(hundredths) * kUnityGain));
}

SDL_AudioFormat SdlFormatOf(const PcmFormat& format) {
    return format.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
}

}  // namespace

// The state the mixer and the owner of a buffer or stream share; everything
// but the sample bytes is touched under the mixer's lock.
struct AudioVoice {
    PcmFormat format;
    int frameBytes = 0;
    std::unique_ptr<std::uint8_t[]> data;  // buffers only
    std::uint32_t frames = 0;
    // In frames, not bytes. For a resampled buffer it runs ahead of the play position, because
    // interpolation reads neighbouring frames.
    std::uint32_t cursor = 0;  // next frame to hand to the mix
    // True exactly while the voice is in the mixer's playing_ list; StartVoice and StopVoice rely
    // on it to avoid double entries and failed searches.
    bool playing = false;
    bool looping = false;
    bool isStream = false;
    int hundredths = 0;
    std::int32_t gain = kUnityGain;
    // A stream's queue, which also converts it to 16-bit stereo at the
    // output rate.
    SDL_AudioStream* queue = nullptr;
    std::uint64_t playedOutputFrames = 0;  // streams
    // A buffer at another rate than the output's is read in place at its
    // own rate: `position` is its play position in 32.32 fixed point and
    // `step` how far one output frame moves it; a step of 0 marks a buffer
    // at the output rate.
    std::uint64_t position = 0;
    // A buffer at 22050 Hz on a 44100 Hz output moves half a frame per output frame, which is
    // 0x80000000 in this format.
    std::uint64_t step = 0;

    ~AudioVoice() {
        if (queue) SDL_FreeAudioStream(queue);
    }
};

bool IsMixablePcm(const PcmFormat& format) {
    return (format.bits == 8 || format.bits == 16) &&
           (format.channels == 1 || format.channels == 2) && format.rate >= kMinPcmRate &&
           format.rate <= kMaxPcmRate;
}

// Levels out of range are clamped first, so the factor stays between 0.00001 and 1. A level of
// -2000 gives 0.1.
double GainOfHundredths(int hundredths) {
    return std::pow(10.0, std::clamp(hundredths, kSilenceHundredths, 0) / 2000.0);
}

namespace {

// Adds `n` frames of a buffer from frame `pos` into the stereo sum.
void AddFrames(const AudioVoice& v, std::uint32_t pos, int n, std::int32_t* sum) {
    // The sum is 32 bits wide and is not clamped here, so loud voices can still cancel each other
    // before MixChunk limits the total.
    const std::int32_t g = v.gain;
    const std::uint8_t* bytes = v.data.get() + static_cast<std::size_t>(pos) * v.frameBytes;
    if (v.format.bits == 16) {
        const auto* s = reinterpret_cast<const std::int16_t*>(bytes);
        if (v.format.channels == 2) {
            for (int i = 0; i < 2 * n; ++i) sum[i] += (s[i] * g) >> 15;
        } else {
            for (int i = 0; i < n; ++i) {
                std::int32_t x = (s[i] * g) >> 15;
                sum[2 * i] += x;
                sum[2 * i + 1] += x;
            }
        }
    } else {
        if (v.format.channels == 2) {
            // Unsigned 8-bit samples are centred on 128 and widened to 16 bits: 128 becomes 0, 0
            // becomes -32768 and 255 becomes 32512.
            for (int i = 0; i < 2 * n; ++i) sum[i] += (((bytes[i] - 128) << 8) * g) >> 15;
        } else {
            for (int i = 0; i < n; ++i) {
                std::int32_t x = (((bytes[i] - 128) << 8) * g) >> 15;
                sum[2 * i] += x;
                sum[2 * i + 1] += x;
            }
        }
    }
}

void AddStereo(const std::int16_t* s, int n, std::int32_t g, std::int32_t* sum) {
    for (int i = 0; i < 2 * n; ++i) sum[i] += (s[i] * g) >> 15;
}

// Moves a buffer's cursor to `frame`.
void MoveTo(AudioVoice& v, std::uint32_t frame) {
    // Both positions are set whatever the buffer's rate, so the callers need not know which of
    // them its mixing route uses.
    v.cursor = frame;
    v.position = std::uint64_t{frame} << 32;
}

void Rewind(AudioVoice& v) { MoveTo(v, 0); }

// A buffer at the output rate: read in place. False once it stopped itself.
bool MixDirect(AudioVoice& v, std::int32_t* sum, int n) {
    int done = 0;
    while (done < n) {
        // Each run stops at the end of the buffer or of the chunk. With 1000 frames, the cursor at
        // 900 and 300 wanted, a looping buffer gives 100 frames, wraps, gives 200 more and ends
        // with the cursor at 200.
        int run = static_cast<int>(std::min<std::uint32_t>(n - done, v.frames - v.cursor));
        AddFrames(v, v.cursor, run, sum + 2 * done);
        done += run;
        v.cursor += run;
        if (v.cursor >= v.frames) {
            v.cursor = 0;
            if (!v.looping) return false;
        }
    }
    return true;
}

// A buffer at another rate, interpolated where it lies. The cursor is the
// frame after the last one the interpolation has read.
bool MixResampled(AudioVoice& v, std::int32_t* sum, int n) {
    const ResampleBlock block{v.data.get(), v.frames, v.format.bits, v.format.channels, v.looping};
    const int done =
        Resample(block, v.position, v.step, static_cast<float>(v.gain) / kUnityGain, sum, n);
    // Fewer frames than asked for means the sound has ended. The rest of the chunk is left to the
    // other voices, and the buffer is rewound so that the next Play starts at the beginning.
    if (done < n) {
        Rewind(v);
        return false;
    }
    // The remainder wraps the read position of a loop: position 98 in a buffer of 100 frames gives
    // cursor 1. A buffer holds at least one frame, so the divisor is not 0.
    v.cursor = static_cast<std::uint32_t>(((v.position >> 32) + 3) % v.frames);
    return true;
}

// A stream plays what is queued and silence when it runs dry.
void MixStream(AudioVoice& v, std::int32_t* sum, int n, std::int16_t* scratch) {
    // SDL reports an error as a negative count, which is taken as nothing read. The scratch space
    // holds exactly one full chunk of stereo.
    int got = std::max(0, SDL_AudioStreamGet(v.queue, scratch, n * kOutputFrameBytes));
    AddStereo(scratch, got / kOutputFrameBytes, v.gain, sum);
    // Only frames really taken from the queue count, so the stream's clock stands still while it
    // runs dry. The stream stays in the playing list and carries on once more is written.
    v.playedOutputFrames += got / kOutputFrameBytes;
}

std::unique_ptr<AudioVoice> NewVoice(const PcmFormat& format) {
    auto voice = std::make_unique<AudioVoice>();
    voice->format = format;
    voice->frameBytes = format.FrameBytes();
    return voice;
}

bool AttachStreamQueue(AudioVoice& voice, int outputRate) {
    voice.queue = SDL_NewAudioStream(SdlFormatOf(voice.format), voice.format.channels,
                                     voice.format.rate, AUDIO_S16SYS, 2, outputRate);
    return voice.queue != nullptr;
}

}  // namespace

// --- AudioMixer ---

AudioMixer::AudioMixer(int outputRate)
    : outputRate_(outputRate), sum_(2 * kChunkFrames), scratch_(2 * kChunkFrames) {}

// Done in the body, before any member is destroyed, because a callback still running needs the
// mutex, the voice list and the work buffers until the device has closed.
AudioMixer::~AudioMixer() { output_.reset(); }

std::shared_ptr<AudioMixer> AudioMixer::Create(int outputRate) {
    if (outputRate < kMinPcmRate || outputRate > kMaxPcmRate) return nullptr;
    return std::shared_ptr<AudioMixer>(new AudioMixer(outputRate));
}

std::shared_ptr<AudioBuffer> AudioMixer::CreateBuffer(const PcmFormat& format,
                                                      std::uint32_t bytes) {
    // The format is tested first, so FrameBytes is not 0 when it divides.
    if (!IsMixablePcm(format) || bytes < kMinBufferBytes || bytes > kMaxBufferBytes ||
        bytes % format.FrameBytes() != 0)
        return nullptr;
    auto voice = NewVoice(format);
    voice->frames = bytes / voice->frameBytes;
    voice->data.reset(new (std::nothrow) std::uint8_t[bytes]);
    if (!voice->data) return nullptr;
    // Silence is 0x80 in unsigned 8-bit PCM and 0 in signed 16-bit.
    std::memset(voice->data.get(), format.bits == 8 ? 0x80 : 0, bytes);
    // At the output rate the step stays 0, which sends the buffer through MixDirect.
    if (format.rate != outputRate_) voice->step = ResampleStep(format.rate, outputRate_);
    return std::shared_ptr<AudioBuffer>(
        new AudioBuffer(shared_from_this(), std::move(voice), format, bytes));
}

std::shared_ptr<AudioStream> AudioMixer::CreateStream(const PcmFormat& format) {
    if (!IsMixablePcm(format)) return nullptr;
    auto voice = NewVoice(format);
    voice->isStream = true;
    if (!AttachStreamQueue(*voice, outputRate_)) return nullptr;
    return std::shared_ptr<AudioStream>(
        new AudioStream(shared_from_this(), std::move(voice), format));
}

void AudioMixer::Render(std::int16_t* out, int frames) {
    // Held for the whole request, so a Play, Stop or volume change from another thread takes
    // effect between two Render calls, not inside one.
    std::lock_guard<std::mutex> lock(mutex_);
    while (frames > 0) {
        int n = std::min(frames, kChunkFrames);
        MixChunk(out, n);
        out += 2 * n;
        frames -= n;
    }
}

void AudioMixer::MixChunk(std::int16_t* out, int n) {
    std::fill(sum_.begin(), sum_.begin() + 2 * n, 0);
    for (std::size_t i = 0; i < playing_.size();) {
        AudioVoice& v = *playing_[i];
        bool goesOn = true;
        if (v.isStream)
            MixStream(v, sum_.data(), n, scratch_.data());
        else if (v.step)
            goesOn = MixResampled(v, sum_.data(), n);
        else
            goesOn = MixDirect(v, sum_.data(), n);
        if (goesOn) {
            ++i;
        } else {
            v.playing = false;
            // The last voice fills the gap and `i` stays put, so the moved voice is still mixed in
            // this chunk. The order of voices does not matter to a sum.
            playing_[i] = playing_.back();
            playing_.pop_back();
        }
    }
    for (int i = 0; i < 2 * n; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum_[i], -32768, 32767));
}

int AudioMixer::PlayingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(playing_.size());
}

void AudioMixer::StartVoice(AudioVoice* voice) {
    if (voice->playing) return;
    voice->playing = true;
    playing_.push_back(voice);
}

void AudioMixer::StopVoice(AudioVoice* voice) {
    if (!voice->playing) return;
    voice->playing = false;
    playing_.erase(std::find(playing_.begin(), playing_.end(), voice));
}

// --- AudioSource ---

AudioSource::AudioSource(std::shared_ptr<AudioMixer> mixer, std::unique_ptr<AudioVoice> voice,
                         const PcmFormat& format)
    : mixer_(std::move(mixer)), voice_(std::move(voice)), format_(format) {}

AudioSource::~AudioSource() {
    // The voice must leave the list before it is freed, as the list holds plain pointers. The lock
    // ends with this body, before mixer_ is released and perhaps takes the mutex with it.
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    mixer_->StopVoice(voice_.get());
}

bool AudioSource::IsPlaying() const {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    return voice_->playing;
}

bool AudioSource::SetVolume(int hundredths) {
    if (hundredths < kSilenceHundredths || hundredths > 0) return false;
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    voice_->hundredths = hundredths;
    voice_->gain = GainQ15(hundredths);
    return true;
}

int AudioSource::Volume() const {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    return voice_->hundredths;
}

// --- AudioBuffer ---

AudioBuffer::AudioBuffer(std::shared_ptr<AudioMixer> mixer, std::unique_ptr<AudioVoice> voice,
                         const PcmFormat& format, std::uint32_t bytes)
    : AudioSource(std::move(mixer), std::move(voice), format), bytes_(bytes) {}

bool AudioBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** first,
                       std::uint32_t* firstBytes, void** second, std::uint32_t* secondBytes) {
    if (bytes == 0 || bytes > bytes_ || offset >= bytes_) return false;
    // In a buffer of 1000 bytes, offset 800 with length 300 gives a head of 200 bytes and a tail
    // of 100 at the start.
    std::uint32_t head = std::min(bytes, bytes_ - offset);
    *first = voice_->data.get() + offset;
    *firstBytes = head;
    std::uint32_t tail = bytes - head;
    if (second) *second = tail ? voice_->data.get() : nullptr;
    if (secondBytes) *secondBytes = tail;
    return true;
}

void AudioBuffer::Play(bool loop) {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    // Set before StartVoice, which returns early for a playing voice, so a second Play can still
    // switch looping on or off.
    voice_->looping = loop;
    mixer_->StartVoice(voice_.get());
}

void AudioBuffer::Stop() {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    mixer_->StopVoice(voice_.get());
}

bool AudioBuffer::IsLooping() const {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    return voice_->looping;
}

std::uint32_t AudioBuffer::PlayCursor() const {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    const AudioVoice& v = *voice_;
    if (!v.step) return v.cursor * v.frameBytes;
    // The top 32 bits of the position are the whole frame; the remainder keeps the result inside
    // the buffer.
    return static_cast<std::uint32_t>((v.position >> 32) % v.frames) * v.frameBytes;
}

std::uint32_t AudioBuffer::WriteCursor() const {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    return voice_->cursor * voice_->frameBytes;
}

bool AudioBuffer::SetPlayCursor(std::uint32_t offset) {
    if (offset >= bytes_) return false;
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    // Integer division drops a partial frame: with 4-byte frames, offset 10 becomes frame 2, which
    // is byte 8.
    MoveTo(*voice_, offset / voice_->frameBytes);
    return true;
}

// --- AudioStream ---

AudioStream::AudioStream(std::shared_ptr<AudioMixer> mixer, std::unique_ptr<AudioVoice> voice,
                         const PcmFormat& format)
    : AudioSource(std::move(mixer), std::move(voice), format) {}

bool AudioStream::Write(const void* data, std::size_t bytes) {
    if (bytes % voice_->frameBytes != 0) return false;
    if (bytes == 0) return true;
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    std::size_t limit =
        static_cast<std::size_t>(mixer_->outputRate_) * kOutputFrameBytes * kMaxQueuedSeconds;
    // SDL counts what is available after conversion, in output bytes. At 44100 Hz the limit is
    // 44100 * 4 * 30 = 5292000 of them.
    std::size_t queued = static_cast<std::size_t>(SDL_AudioStreamAvailable(voice_->queue));
    if (bytes > limit || queued > limit - std::min(limit, bytes)) return false;
    return SDL_AudioStreamPut(voice_->queue, data, static_cast<int>(bytes)) == 0;
}

std::size_t AudioStream::QueuedBytes() const {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    std::uint64_t outFrames =
        static_cast<std::uint64_t>(SDL_AudioStreamAvailable(voice_->queue)) / kOutputFrameBytes;
    // Converts output frames back to the stream's own rate, multiplying first to lose less to
    // rounding. For 22050 Hz 16-bit mono on a 44100 Hz output, 1024 waiting output frames are 512
    // stream frames, or 1024 bytes.
    return static_cast<std::size_t>(outFrames * format_.rate / mixer_->outputRate_ *
                                    voice_->frameBytes);
}

void AudioStream::Play() {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    mixer_->StartVoice(voice_.get());
}

void AudioStream::Stop() {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    mixer_->StopVoice(voice_.get());
}

void AudioStream::Clear() {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    // The count of played frames is kept, so the stream's time does not jump back.
    SDL_AudioStreamClear(voice_->queue);
}

std::uint64_t AudioStream::PlayedMilliseconds() const {
    std::lock_guard<std::mutex> lock(mixer_->mutex_);
    // At 44100 Hz, 66150 played frames give 1500 ms.
    return voice_->playedOutputFrames * 1000 / mixer_->outputRate_;
}

}  // namespace platform
