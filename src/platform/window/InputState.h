#pragma once
// The cursor's position and the keys' and buttons' state as GetCursorPos,
// ScreenToClient and GetAsyncKeyState give them. The window system has no
// global cursor to ask on every driver (offscreen, Wayland), so the
// platform keeps both from the input events it translates: they are as the
// last event taken from the window system left them. Main thread only.

#include <cstdint>

#include "platform/Types.h"

namespace platform {

// The cursor on the desktop; (0, 0) before the first mouse event.
bool GetCursorPos(POINT* point);

// A desktop point in the client coordinates of `hwnd`; false (and the
// point unchanged) when the window does not exist.
bool ScreenToClient(WindowHandle hwnd, POINT* point);

// Negative (the top bit set) while the key or mouse button of the virtual
// key is down, else 0.
std::int16_t GetAsyncKeyState(int virtualKey);

}  // namespace platform
