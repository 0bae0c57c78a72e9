#pragma once
// The movie's clock: the sound the audio device has played, while the
// movie's own sound stream has sound queued; the wall clock from the last
// sound time on while it runs dry, and for a movie without sound. It never
// runs backwards except when set.

#include <chrono>
#include <memory>
#include <mutex>

#include "platform/movie/MovieTypes.h"

namespace platform {

class AudioStream;

class MovieClock {
public:
    // `audio` is the movie's sound stream, or null.
    explicit MovieClock(std::shared_ptr<AudioStream> audio) : audio_(std::move(audio)) {}

    // Counts on from `position`.
    void Start(REFERENCE_TIME position);
    // Stops counting and answers the time it stopped at.
    REFERENCE_TIME Freeze();
    // The movie time now.
    REFERENCE_TIME Now();
    // Makes the time now `position`, in either direction.
    void Rebase(REFERENCE_TIME position);

private:
    using Wall = std::chrono::steady_clock;
    REFERENCE_TIME NowLocked();
    REFERENCE_TIME AudioElapsed() const;

    std::shared_ptr<AudioStream> audio_;
    std::mutex mutex_;
    bool running_ = false;
    REFERENCE_TIME last_ = 0;
    // Movie time = audioBase_ + sound played since Start.
    REFERENCE_TIME audioBase_ = 0;
    std::uint64_t playedAtStart_ = 0;
    // The wall clock runs from anchor_ at wallAnchor_.
    REFERENCE_TIME anchor_ = 0;
    Wall::time_point wallAnchor_;
};

}  // namespace platform
