#pragma once
// Inside the platform layer: the input translation records what the
// direct queries of InputState.h answer.

#include "platform/Types.h"

namespace platform::detail {

// The cursor at a client point of `hwnd` (which may lie outside it).
void TrackCursor(WindowHandle hwnd, int clientX, int clientY);

// The pointer left `hwnd` (outside any button's capture), or came back.
void TrackLeave(WindowHandle hwnd);
void TrackEnter(WindowHandle hwnd);

// A key or mouse button (as its virtual key) went down or up.
void TrackKey(unsigned virtualKey, bool down);

}  // namespace platform::detail
