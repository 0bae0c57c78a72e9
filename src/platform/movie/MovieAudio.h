#pragma once
// A movie's sound track as one stream of the software mixer: the engine's
// sound device when it runs, else an audio output the movie opens for
// itself, which stays open while the movie lives.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/movie/MovieConvert.h"
#include "platform/movie/MovieTypes.h"

struct AVFrame;

namespace platform {

class AudioMixer;
class AudioStream;

class MovieAudioOutput {
public:
    // Null when the system has no audio output.
    static std::unique_ptr<MovieAudioOutput> Open();

    // Resamples a decoded frame and queues it; false when the frame cannot
    // be converted or the queue is full.
    bool Write(const AVFrame* frame);
    // How long the sound queued but not yet played lasts.
    REFERENCE_TIME Queued() const;
    void Play();
    void Stop();
    // Drops the sound queued.
    void Clear();
    // Hundredths of a decibel, -10000 to 0.
    void SetVolume(LONG hundredths);

    const std::shared_ptr<AudioStream>& Stream() const { return stream_; }

private:
    MovieAudioOutput(std::shared_ptr<AudioMixer> mixer, std::shared_ptr<AudioStream> stream);

    std::shared_ptr<AudioMixer> mixer_;
    std::shared_ptr<AudioStream> stream_;
    MovieAudioResampler resampler_;
    std::vector<std::int16_t> pcm_;
};

}  // namespace platform
