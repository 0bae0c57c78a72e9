#pragma once
// Basic handle and parameter types of the platform layer.

#include <cstdint>

namespace platform {

// A window is named by an id that is never reused, so a handle stays safe
// to pass around after its window is gone (operations on it then fail).
// 0 is no window.
using WindowHandle = std::uint32_t;

// The two message parameters, one machine word each.
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// A point, in pixels.
struct POINT {
    std::int32_t x;
    std::int32_t y;
};

// A rectangle; right and bottom are exclusive.
struct RECT {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

}  // namespace platform
