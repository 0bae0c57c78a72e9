#pragma once
// The system cursor's display counter, as ShowCursor keeps it: the cursor is
// visible while the counter is 0 or more. Any thread may change the counter;
// the window system's cursor follows it on the main thread (at once when
// called there, else at the next message pump).

namespace platform {

// Adds 1 (show) or -1 (hide) and answers the new counter.
int ShowCursor(bool show);

// The counter now.
int CursorDisplayCount();

// Main thread: makes the window system's cursor match the counter.
void ApplyCursorVisibility();

}  // namespace platform
