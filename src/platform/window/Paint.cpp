/*
 * Answers a paint request with the window's current client rectangle; nothing is held between
 * begin and end.
 */
#include "platform/window/Paint.h"

#include "platform/window/Window.h"

namespace platform {

bool BeginPaint(WindowHandle hwnd, PAINTSTRUCT* paint) {
    if (!paint) return false;
    paint->rcPaint = RECT{0, 0, 0, 0};
    return GetClientRect(hwnd, &paint->rcPaint);
}

bool EndPaint(WindowHandle, const PAINTSTRUCT*) { return true; }

}  // namespace platform
