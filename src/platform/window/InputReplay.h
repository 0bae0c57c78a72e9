#pragma once
// Replays user input into the window system's event queue, as if the user
// had done it, so that it takes the whole way through the message queue
// and the input state (drivers of headless runs and tests use it).

#include "platform/Types.h"

namespace platform {

// The pointer to (x, y) of the client area.
bool ReplayMouseMove(WindowHandle hwnd, int x, int y);
// A press or a release of a button (1 left, 3 right) at (x, y).
bool ReplayButton(WindowHandle hwnd, int button, bool down, int x, int y);
// A press and release of a button (1 left, 3 right) at (x, y).
bool ReplayClick(WindowHandle hwnd, int button, int x, int y);
// A press and release of the key of a virtual key.
bool ReplayKey(WindowHandle hwnd, unsigned vk);
// The window's close button.
bool ReplayClose(WindowHandle hwnd);
// An interrupt or termination request, as SIGTERM brings.
bool ReplayQuit();

}  // namespace platform
