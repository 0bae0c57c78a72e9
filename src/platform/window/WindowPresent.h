#pragma once
// Shows a block of 32-bit X8R8G8B8 pixels (bytes B, G, R, unused) in a
// window's client area, as a bit-block transfer from a memory bitmap: the
// pixels are copied into the window's own surface, converted to its format
// and clipped to both sizes, then the window is updated. The window must
// carry no OpenGL context.

#include <cstdint>

#include "platform/Types.h"

namespace platform {

// Copies `width` x `height` pixels from (srcX, srcY) of the block to (x, y)
// of the window; false when the window or its surface is missing.
bool BitBlt(WindowHandle window, int x, int y, int width, int height, const std::uint8_t* bits,
            int pitch, int bitsWidth, int bitsHeight, int srcX, int srcY);

}  // namespace platform
