#pragma once
// The millisecond clock and sleeping. The clock counts from an arbitrary
// point in 32 bits and wraps around about every 49.7 days, as the Windows
// multimedia timer does; differences of two readings stay right across the
// wrap when taken in unsigned 32-bit arithmetic.

#include <cstdint>

namespace platform {

// Milliseconds of a steady clock, wrapping at 2^32.
std::uint32_t TimeGetTime();

// The tick count; the same clock.
inline std::uint32_t GetTickCount() { return TimeGetTime(); }

// Blocks the calling thread for at least `milliseconds`.
void Sleep(std::uint32_t milliseconds);

// The local date and time, as the save screens show it.
struct SYSTEMTIME {
    std::uint16_t wYear;
    std::uint16_t wMonth;      // 1 to 12
    std::uint16_t wDayOfWeek;  // 0 Sunday
    std::uint16_t wDay;
    std::uint16_t wHour;
    std::uint16_t wMinute;
    std::uint16_t wSecond;
    std::uint16_t wMilliseconds;
};
void GetLocalTime(SYSTEMTIME* out);

// Timer resolution. Sleeping here is as fine as the system allows at any
// time, so the resolution calls succeed and change nothing.
struct TIMECAPS {
    std::uint32_t wPeriodMin;
    std::uint32_t wPeriodMax;
};
inline constexpr std::uint32_t TIMERR_NOERROR = 0;
std::uint32_t TimeGetDevCaps(TIMECAPS* caps);
std::uint32_t TimeBeginPeriod(std::uint32_t period);
std::uint32_t TimeEndPeriod(std::uint32_t period);

}  // namespace platform
