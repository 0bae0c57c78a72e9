/*
 * Clips the wanted rectangle in window coordinates, converts the pixels left over straight into
 * SDL's window surface and then shows that surface. The sums run in 64 bits so that extreme
 * positions do not overflow.
 */
#include "platform/window/WindowPresent.h"

#include <SDL.h>

#include <algorithm>

#include "platform/window/WindowSystem.h"

namespace platform {

bool BitBlt(WindowHandle window, int x, int y, int width, int height, const std::uint8_t* bits,
            int pitch, int bitsWidth, int bitsHeight, int srcX, int srcY) {
    SDL_Window* sdlWindow = detail::SdlWindowOf(window);
    if (sdlWindow == nullptr || bits == nullptr) return false;
    // The surface belongs to the window and must not be freed here; it is fetched anew on each
    // call.
    SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow);
    if (surface == nullptr) return false;
    // Clip the rectangle to the source block and to the window surface.
    long long left = std::max({0LL, static_cast<long long>(x), x - static_cast<long long>(srcX)});
    // y - srcY is the window row where row 0 of the block would land.
    long long top = std::max({0LL, static_cast<long long>(y), y - static_cast<long long>(srcY)});
    long long right =
        std::min({static_cast<long long>(x) + width, static_cast<long long>(surface->w),
                  static_cast<long long>(x) - srcX + bitsWidth});
    long long bottom =
        std::min({static_cast<long long>(y) + height, static_cast<long long>(surface->h),
                  static_cast<long long>(y) - srcY + bitsHeight});
    if (right > left && bottom > top) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
        // Skips what was clipped. With x = -10 and srcX = 0, left is 0 and the source starts 10
        // pixels, or 40 bytes, in.
        const std::uint8_t* from =
            bits + (top - y + srcY) * static_cast<long long>(pitch) + (left - x + srcX) * 4;
        auto* to = static_cast<std::uint8_t*>(surface->pixels) + top * surface->pitch +
                   left * surface->format->BytesPerPixel;
        SDL_ConvertPixels(static_cast<int>(right - left), static_cast<int>(bottom - top),
                          SDL_PIXELFORMAT_RGB888, from, pitch, surface->format->format, to,
                          surface->pitch);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    // Reached with an empty overlap too, so a fully clipped call can still answer true.
    return SDL_UpdateWindowSurface(sdlWindow) == 0;
}

}  // namespace platform
