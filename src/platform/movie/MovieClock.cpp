/*
 * Derives the movie time from one of two sources, each an anchor plus what has elapsed since.
 * While sound is queued, each reading moves the wall anchor along, so the wall clock can take over
 * from the last sound time without a jump. The mutex guards all of this state, and NowLocked
 * expects it to be held.
 */
#include "platform/movie/MovieClock.h"

#include <algorithm>

#include "platform/audio/AudioMixer.h"

namespace platform {
namespace {

REFERENCE_TIME UnitsBetween(std::chrono::steady_clock::time_point from,
                            std::chrono::steady_clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::microseconds>(to - from).count() * 10;
}

}  // namespace

REFERENCE_TIME MovieClock::AudioElapsed() const {
    std::uint64_t played = audio_->PlayedMilliseconds();
    // A played count below the starting one gives 0 rather than wrapping around as unsigned.
    return static_cast<REFERENCE_TIME>(played - std::min(played, playedAtStart_)) *
           kUnitsPerMillisecond;
}

void MovieClock::Start(REFERENCE_TIME position) {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = true;
    last_ = anchor_ = audioBase_ = position;
    wallAnchor_ = Wall::now();
    if (audio_) playedAtStart_ = audio_->PlayedMilliseconds();
}

REFERENCE_TIME MovieClock::Freeze() {
    std::lock_guard<std::mutex> lock(mutex_);
    REFERENCE_TIME now = NowLocked();
    running_ = false;
    return now;
}

REFERENCE_TIME MovieClock::Now() {
    std::lock_guard<std::mutex> lock(mutex_);
    return NowLocked();
}

REFERENCE_TIME MovieClock::NowLocked() {
    if (!running_) return last_;
    const Wall::time_point wall = Wall::now();
    REFERENCE_TIME t;
    if (audio_) {
        REFERENCE_TIME sound = audioBase_ + AudioElapsed();
        if (audio_->QueuedBytes() > 0) {
            anchor_ = sound;
            wallAnchor_ = wall;
            t = sound;
        } else {
            t = std::max(sound, anchor_ + UnitsBetween(wallAnchor_, wall));
        }
    } else {
        t = anchor_ + UnitsBetween(wallAnchor_, wall);
    }
    last_ = std::max(last_, t);
    return last_;
}

void MovieClock::Rebase(REFERENCE_TIME position) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Solves for the base that makes the sum come out at the new position: after 2 s of sound, a
    // rebase to 10 s stores 8 s.
    if (audio_) audioBase_ = position - AudioElapsed();
    anchor_ = position;
    wallAnchor_ = Wall::now();
    last_ = position;
}

}  // namespace platform
