/*
 * Feeds decoded sound to the mixer: each frame is resampled into one reused buffer and queued on a
 * single stream, and the bytes still queued there tell how much sound is left to hear.
 */
#include "platform/movie/MovieAudio.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"

namespace platform {
namespace {

constexpr int kStereoFrameBytes = 4;

}  // namespace

MovieAudioOutput::MovieAudioOutput(std::shared_ptr<AudioMixer> mixer,
                                   std::shared_ptr<AudioStream> stream)
    : mixer_(std::move(mixer)), stream_(std::move(stream)), resampler_(mixer_->OutputRate()) {}

std::unique_ptr<MovieAudioOutput> MovieAudioOutput::Open() {
    auto mixer = SharedAudioMixer();
    if (!mixer) return nullptr;
    // Must agree with what the resampler makes: 16-bit stereo at this same rate.
    auto stream = mixer->CreateStream(PcmFormat{mixer->OutputRate(), 16, 2});
    if (!stream) return nullptr;
    return std::unique_ptr<MovieAudioOutput>(new MovieAudioOutput(mixer, stream));
}

bool MovieAudioOutput::Write(const AVFrame* frame) {
    if (!resampler_.Convert(frame, pcm_)) return false;
    return stream_->Write(pcm_.data(), pcm_.size() * sizeof(std::int16_t));
}

// Multiplies before dividing to keep the fraction: at 48000 Hz, 19200 bytes are 4800 frames, which
// is 1000000 units or a tenth of a second.
REFERENCE_TIME MovieAudioOutput::Queued() const {
    auto frames = static_cast<REFERENCE_TIME>(stream_->QueuedBytes() / kStereoFrameBytes);
    return frames * kUnitsPerSecond / mixer_->OutputRate();
}

void MovieAudioOutput::Play() { stream_->Play(); }

void MovieAudioOutput::Stop() { stream_->Stop(); }

void MovieAudioOutput::Clear() { stream_->Clear(); }

void MovieAudioOutput::SetVolume(LONG hundredths) { stream_->SetVolume(hundredths); }

}  // namespace platform
