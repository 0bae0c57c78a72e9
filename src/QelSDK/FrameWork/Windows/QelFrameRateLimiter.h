#pragma once
// Paces the main loop to 60 frames per second against the millisecond clock.
// Frame n ends n * 1000 / 60 ms after the last Reset; the schedule never
// slides, so after a stall the loop runs without sleeping, reported late,
// until it has caught up.

#include <cstdint>
#include <functional>

namespace QelSDK {

class CFrameRateLimiter {
public:
    using Clock = std::function<std::uint32_t()>;  // wrapping milliseconds
    using Sleeper = std::function<void(std::uint32_t ms)>;

    // The system clock and Sleep, with the timer resolution raised.
    CFrameRateLimiter();
    // Another clock and sleep, for tests.
    CFrameRateLimiter(Clock clock, Sleeper sleep);
    ~CFrameRateLimiter();
    CFrameRateLimiter(const CFrameRateLimiter&) = delete;
    CFrameRateLimiter& operator=(const CFrameRateLimiter&) = delete;

    // Starts the schedule again from now.
    void Reset();

    // Counts one frame and sleeps until its scheduled end, or counts it late
    // when that time has passed.
    void Wait();

    // True while the frames counted are late.
    bool IsLate() const { return lateCount_ != 0; }

private:
    Clock clock_;
    Sleeper sleep_;
    bool ownsTimerPeriod_ = false;
    int lateCount_ = 0;
    std::uint64_t frameCount_ = 0;
    std::uint32_t framesPerSecond_ = 60;
    // The clock at the last Reset or Wait, and the time since Reset summed
    // from its 32-bit differences: in 64 bits, like the frame count, so
    // neither the clock's wrap nor long runs upset the schedule.
    std::uint32_t lastTime_ = 0;
    std::uint64_t elapsed_ = 0;
};

}  // namespace QelSDK
