#pragma once
// The choices of the start-up settings dialog, filled from the system data
// and stored back into it.

#include <cstdint>

struct STARTUPSETTINGS {
    std::uint8_t hardwareTnL = 0;
    std::uint8_t multiBuffering = 0;
    std::uint8_t vsyncWait = 0;
    std::uint8_t frameSkip = 0;
    std::uint8_t texture16Bit = 0;
    std::uint8_t supportInfo = 0;
    std::uint8_t highQualityMovie = 0;
    std::uint8_t extendScreen = 0;
    std::uint8_t asyncLoad = 0;
    std::uint8_t switchShiftFix = 0;
    std::uint8_t safeMode = 0;
    std::int32_t screenMode = 2;
};
