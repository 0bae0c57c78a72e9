#pragma once
// Painting a window after it was exposed. The window system redraws whole
// windows, so the area to paint is always the whole client area.

#include "platform/Types.h"

namespace platform {

struct PAINTSTRUCT {
    RECT rcPaint{0, 0, 0, 0};
};

// Fills the area to paint (empty for an unknown window); false then.
bool BeginPaint(WindowHandle hwnd, PAINTSTRUCT* paint);
bool EndPaint(WindowHandle hwnd, const PAINTSTRUCT* paint);

}  // namespace platform
