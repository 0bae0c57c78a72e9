#include "platform/window/InputState.h"

#include <bitset>

#include "platform/window/InputTracking.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

struct Tracked {
    POINT cursor{0, 0};
    std::bitset<256> keys;
};

Tracked& State() {
    static Tracked state;
    return state;
}

}  // namespace

namespace detail {

void TrackCursor(WindowHandle hwnd, int clientX, int clientY) {
    RECT window{0, 0, 0, 0};
    if (!GetWindowRect(hwnd, &window)) return;
    State().cursor = POINT{window.left + clientX, window.top + clientY};
}

void TrackKey(unsigned virtualKey, bool down) {
    if (virtualKey < State().keys.size()) State().keys[virtualKey] = down;
}

}  // namespace detail

bool GetCursorPos(POINT* point) {
    if (!point) return false;
    *point = State().cursor;
    return true;
}

bool ScreenToClient(WindowHandle hwnd, POINT* point) {
    RECT window{0, 0, 0, 0};
    if (!point || !GetWindowRect(hwnd, &window)) return false;
    point->x -= window.left;
    point->y -= window.top;
    return true;
}

std::int16_t GetAsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey >= static_cast<int>(State().keys.size())) return 0;
    return State().keys[virtualKey] ? static_cast<std::int16_t>(0x8000) : 0;
}

}  // namespace platform
