#pragma once
// The big icon of a window (WM_SETICON with ICON_BIG): 32-bit pixels,
// A8R8G8B8 words, rows top-down.

#include <cstdint>
#include <vector>

#include "platform/Types.h"

namespace platform {

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// False for an unknown window or an empty image.
bool SetWindowIcon(WindowHandle hwnd, const IconImage& icon);

}  // namespace platform
