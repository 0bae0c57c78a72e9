/*
 * Compares the frames counted since Reset with those the elapsed time allows, and sleeps off any
 * lead. Wait is meant to be called once per frame.
 */
#include "QelSDK/FrameWork/Windows/QelFrameRateLimiter.h"

#include <limits>

#include "platform/system/Clock.h"

namespace QelSDK {

CFrameRateLimiter::CFrameRateLimiter()
    : CFrameRateLimiter(&platform::TimeGetTime, &platform::Sleep) {
    platform::TIMECAPS caps;
    platform::TimeGetDevCaps(&caps);
    platform::TimeBeginPeriod(caps.wPeriodMin);
    ownsTimerPeriod_ = true;
}

CFrameRateLimiter::CFrameRateLimiter(Clock clock, Sleeper sleep)
    : clock_(std::move(clock)), sleep_(std::move(sleep)) {
    Reset();
}

CFrameRateLimiter::~CFrameRateLimiter() {
    if (!ownsTimerPeriod_) return;
    platform::TIMECAPS caps;
    platform::TimeGetDevCaps(&caps);
    // Ends the period the default constructor began, which needs the same value.
    platform::TimeEndPeriod(caps.wPeriodMin);
}

void CFrameRateLimiter::Reset() {
    lastTime_ = clock_();
    elapsed_ = 0;
    frameCount_ = 0;
    lateCount_ = 0;
}

void CFrameRateLimiter::Wait() {
    std::uint32_t now = clock_();
    // Unsigned subtraction survives the clock's wrap: from 4294967290 to 10 is 16 ms.
    elapsed_ += static_cast<std::uint32_t>(now - lastTime_);
    lastTime_ = now;
    ++frameCount_;
    std::uint64_t done = framesPerSecond_ * elapsed_ / 1000;
    // After frame 1 at 5 ms, done is 60 * 5 / 1000 = 0, the end is 16 and the sleep 11 ms. Being
    // below the count guarantees that the end is not before the elapsed time.
    if (done < frameCount_) {
        std::uint64_t end = frameCount_ * 1000 / framesPerSecond_;
        sleep_(static_cast<std::uint32_t>(end - elapsed_));
        lateCount_ = 0;
    } else if (lateCount_ < std::numeric_limits<int>::max()) {
        ++lateCount_;
    }
}

}  // namespace QelSDK
