/*
 * Reads the monotonic clock for elapsed milliseconds and the real-time clock for the calendar
 * date, and sleeps through nanosleep. Nothing is kept between calls, so they need no order or
 * lock. The timer-resolution calls only report success.
 */
#include "platform/system/Clock.h"

#include <time.h>

#include <cerrno>

namespace platform {

std::uint32_t TimeGetTime() {
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Summed in 64 bits so that only the final cast wraps: 4294967 s and 296 ms make 4294967296,
    // which comes back as 0.
    std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                       static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

void Sleep(std::uint32_t milliseconds) {
    // The nanosecond field must stay below one second, so 1500 is split into 1 s and 500000000 ns.
    timespec left{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    // A signal cuts the sleep short; sleep on for what is left.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void GetLocalTime(SYSTEMTIME* out) {
    if (!out) return;
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    // The C library counts years from 1900 and months from 0.
    out->wYear = static_cast<std::uint16_t>(local.tm_year + 1900);
    out->wMonth = static_cast<std::uint16_t>(local.tm_mon + 1);
    out->wDayOfWeek = static_cast<std::uint16_t>(local.tm_wday);
    out->wDay = static_cast<std::uint16_t>(local.tm_mday);
    out->wHour = static_cast<std::uint16_t>(local.tm_hour);
    out->wMinute = static_cast<std::uint16_t>(local.tm_min);
    // A leap second shows as the last second of its minute.
    out->wSecond = static_cast<std::uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    out->wMilliseconds = static_cast<std::uint16_t>(now.tv_nsec / 1000000);
}

std::uint32_t TimeGetDevCaps(TIMECAPS* caps) {
    if (caps) *caps = TIMECAPS{1, 1000000};
    return TIMERR_NOERROR;
}

std::uint32_t TimeBeginPeriod(std::uint32_t) { return TIMERR_NOERROR; }

std::uint32_t TimeEndPeriod(std::uint32_t) { return TIMERR_NOERROR; }

}  // namespace platform
