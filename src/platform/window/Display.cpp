/*
 * Judges visibility by the name of the running video driver or, failing that, by the
 * SDL_VIDEODRIVER variable, so it can answer before video is initialised.
 */
#include "platform/window/Display.h"

#include <cstring>

#include "platform/window/WindowSystem.h"

namespace platform {

bool HasVisibleDisplay() {
    const char* name = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!name) name = SDL_getenv("SDL_VIDEODRIVER");
    if (!name) return SDL_WasInit(SDL_INIT_VIDEO) != 0;
    return std::strcmp(name, "offscreen") != 0 && std::strcmp(name, "dummy") != 0;
}

}  // namespace platform
