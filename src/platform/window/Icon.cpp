/*
 * Wraps the caller's pixels in a temporary SDL surface and sets it as the window's icon.
 */
#include "platform/window/Icon.h"

#include "platform/window/WindowSystem.h"

namespace platform {

bool SetWindowIcon(WindowHandle hwnd, const IconImage& icon) {
    SDL_Window* window = detail::SdlWindowOf(hwnd);
    if (!window || icon.width <= 0 || icon.height <= 0 ||
        icon.pixels.size() != static_cast<std::size_t>(icon.width) * icon.height)
        return false;
    // The surface borrows the pixels without copying; a row 32 pixels wide takes 128 bytes.
    // SDL_SetWindowIcon makes its own copy, so the surface can be freed straight after.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(icon.pixels.data()), icon.width, icon.height, 32,
        icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace platform
