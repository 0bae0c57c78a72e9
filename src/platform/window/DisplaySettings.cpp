/*
 * Lists and changes display modes through an installed IDisplaySettings or, while none is set,
 * through SDL's display 0. The listing and the change compute depth the same way, so a record
 * filled by EnumDisplaySettingsA can be handed back to ChangeDisplaySettingsA and find its mode.
 */
#include "platform/window/DisplaySettings.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

#include "platform/window/WindowSystem.h"

namespace platform {

namespace {

// Not owned: an installed object must stay alive until another, or null, replaces it.
std::atomic<IDisplaySettings*> g_override{nullptr};

// Bytes rather than SDL_BITSPERPIXEL, which gives 24 for XRGB8888 because it leaves out the
// padding byte.
int BitsOf(std::uint32_t format) { return SDL_BYTESPERPIXEL(format) * 8; }

bool SystemEnum(std::uint32_t modeNumber, DEVMODEA* mode) {
    if (!detail::EnsureVideo()) return false;
    const int count = SDL_GetNumDisplayModes(0);
    if (count <= 0 || modeNumber >= static_cast<std::uint32_t>(count)) return false;
    SDL_DisplayMode sdl{};
    if (SDL_GetDisplayMode(0, static_cast<int>(modeNumber), &sdl) != 0) return false;
    // The size is kept across the clearing, so a caller can reuse the record for the next mode
    // number and still pass the size check.
    const std::uint16_t size = mode->dmSize;
    std::memset(mode, 0, sizeof(*mode));
    mode->dmSize = size;
    mode->dmFields =
        DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | DM_DISPLAYFREQUENCY;
    mode->dmBitsPerPel = static_cast<std::uint32_t>(BitsOf(sdl.format));
    mode->dmPelsWidth = static_cast<std::uint32_t>(sdl.w);
    mode->dmPelsHeight = static_cast<std::uint32_t>(sdl.h);
    mode->dmDisplayFrequency = static_cast<std::uint32_t>(sdl.refresh_rate);
    return true;
}

long SystemChange(WindowHandle window, const DEVMODEA* mode) {
    SDL_Window* sdlWindow = detail::SdlWindowOf(window);
    if (sdlWindow == nullptr) return DISP_CHANGE_FAILED;
    // Zero flags bring the window back to windowed state; no mode is looked up.
    if (mode == nullptr) {
        return SDL_SetWindowFullscreen(sdlWindow, 0) == 0 ? DISP_CHANGE_SUCCESSFUL
                                                          : DISP_CHANGE_FAILED;
    }
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode sdl{};
        if (SDL_GetDisplayMode(0, i, &sdl) != 0) continue;
        // All four values must match exactly; dmFields is not consulted, so a field left at 0 is
        // compared as 0 and does not mean "any".
        if (static_cast<std::uint32_t>(sdl.w) != mode->dmPelsWidth ||
            static_cast<std::uint32_t>(sdl.h) != mode->dmPelsHeight ||
            static_cast<std::uint32_t>(BitsOf(sdl.format)) != mode->dmBitsPerPel ||
            static_cast<std::uint32_t>(sdl.refresh_rate) != mode->dmDisplayFrequency) {
            continue;
        }
        // The mode is set before full screen is entered, because SDL_WINDOW_FULLSCREEN switches
        // the display to the mode the window holds at that moment.
        if (SDL_SetWindowDisplayMode(sdlWindow, &sdl) != 0) return DISP_CHANGE_FAILED;
        return SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN) == 0
                   ? DISP_CHANGE_SUCCESSFUL
                   : DISP_CHANGE_FAILED;
    }
    // Also reached when SDL reports no modes or an error as the count, since the loop then never
    // runs.
    return DISP_CHANGE_BADMODE;
}

}  // namespace

bool EnumDisplaySettingsA(const char* deviceName, std::uint32_t modeNumber, DEVMODEA* mode) {
    // These checks come before the override is asked, so an installed object sees only calls with
    // a record of the right size.
    if (deviceName != nullptr || mode == nullptr || mode->dmSize != sizeof(DEVMODEA)) return false;
    if (IDisplaySettings* settings = g_override.load()) return settings->Enum(modeNumber, mode);
    return SystemEnum(modeNumber, mode);
}

long ChangeDisplaySettingsA(WindowHandle window, const DEVMODEA* mode, std::uint32_t flags) {
    if (IDisplaySettings* settings = g_override.load()) {
        return settings->Change(window, mode, flags);
    }
    return SystemChange(window, mode);
}

int GetDisplayRefreshRate() {
    if (IDisplaySettings* settings = g_override.load()) return settings->RefreshRate();
    if (!detail::EnsureVideo()) return 0;
    SDL_DisplayMode sdl{};
    return SDL_GetDesktopDisplayMode(0, &sdl) == 0 ? sdl.refresh_rate : 0;
}

void SetDisplaySettings(IDisplaySettings* settings) { g_override.store(settings); }

}  // namespace platform
