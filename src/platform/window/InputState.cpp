#include "platform/window/InputState.h"

#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <cstring>

#include "platform/window/InputTracking.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

struct Tracked {
    POINT cursor{0, 0};
    std::bitset<256> keys;
    // The pointer has left every window of ours.
    bool outside = false;
};

Tracked& State() {
    static Tracked state;
    return state;
}

bool AnyButtonHeld() {
    return State().keys[VK_LBUTTON] || State().keys[VK_RBUTTON] || State().keys[VK_MBUTTON];
}

// The desktop point of the pointer where the video driver knows it even
// outside our windows (X11 and the desktop systems); Wayland and the
// offscreen driver only know it inside.
bool GlobalPointer(POINT* point) {
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "windows") != 0 &&
                    std::strcmp(driver, "cocoa") != 0))
        return false;
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    *point = POINT{x, y};
    return true;
}

}  // namespace

namespace detail {

void TrackCursor(WindowHandle hwnd, int clientX, int clientY) {
    RECT window{0, 0, 0, 0};
    if (!GetWindowRect(hwnd, &window)) return;
    State().cursor = POINT{window.left + clientX, window.top + clientY};
    State().outside = false;
}

void TrackLeave(WindowHandle hwnd) {
    // A held button captures the pointer: its motion keeps being reported.
    if (AnyButtonHeld()) return;
    RECT window{0, 0, 0, 0};
    if (!GetWindowRect(hwnd, &window)) return;
    State().outside = true;
    POINT& p = State().cursor;
    const bool inside =
        window.left <= p.x && p.x < window.right && window.top <= p.y && p.y < window.bottom;
    if (!inside) return;  // already where the last capture left it
    // Without the window system's answer, a point just beyond the edge the
    // pointer was nearest to.
    const int toLeft = p.x - window.left;
    const int toRight = window.right - 1 - p.x;
    const int toTop = p.y - window.top;
    const int toBottom = window.bottom - 1 - p.y;
    const int nearest = std::min({toLeft, toRight, toTop, toBottom});
    if (nearest == toLeft)
        p.x = window.left - 1;
    else if (nearest == toRight)
        p.x = window.right;
    else if (nearest == toTop)
        p.y = window.top - 1;
    else
        p.y = window.bottom;
}

void TrackEnter(WindowHandle /*hwnd*/) { State().outside = false; }

void TrackKey(unsigned virtualKey, bool down) {
    if (virtualKey < State().keys.size()) State().keys[virtualKey] = down;
}

}  // namespace detail

bool GetCursorPos(POINT* point) {
    if (!point) return false;
    *point = State().cursor;
    if (State().outside && !AnyButtonHeld()) {
        POINT global{0, 0};
        if (GlobalPointer(&global)) *point = global;
    }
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
