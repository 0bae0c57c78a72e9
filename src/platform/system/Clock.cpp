#include "platform/system/Clock.h"

#include <time.h>

#include <cerrno>

namespace platform {

std::uint32_t TimeGetTime() {
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                       static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

void Sleep(std::uint32_t milliseconds) {
    timespec left{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    // A signal cuts the sleep short; sleep on for what is left.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

std::uint32_t TimeGetDevCaps(TIMECAPS* caps) {
    if (caps) *caps = TIMECAPS{1, 1000000};
    return TIMERR_NOERROR;
}

std::uint32_t TimeBeginPeriod(std::uint32_t) { return TIMERR_NOERROR; }

std::uint32_t TimeEndPeriod(std::uint32_t) { return TIMERR_NOERROR; }

}  // namespace platform
