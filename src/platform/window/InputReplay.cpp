/*
 * Builds SDL events by hand and pushes them onto SDL's queue, where the message loop's next pump
 * or wait translates them like real input. A window handle is first turned into its SDL window ID,
 * which the translation maps back. True therefore means only that the events were queued; messages
 * and tracked key state follow later.
 */
#include "platform/window/InputReplay.h"

#include "platform/window/InputEvents.h"
#include "platform/window/WindowSystem.h"

namespace platform {
namespace {

// SDL copies the event, so the caller's local may go out of scope. An event filter that drops it
// gives 0, which counts as failure just as an error does.
bool Push(SDL_Event& e) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
    return SDL_PushEvent(&e) == 1;
}

std::uint32_t IdOf(WindowHandle hwnd) {
    SDL_Window* window = detail::SdlWindowOf(hwnd);
    return window ? SDL_GetWindowID(window) : 0;
}

}  // namespace

bool ReplayMouseMove(WindowHandle hwnd, int x, int y) {
    const std::uint32_t id = IdOf(hwnd);
    if (!id) return false;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = x;
    e.motion.y = y;
    return Push(e);
}

bool ReplayButton(WindowHandle hwnd, int button, bool down, int x, int y) {
    const std::uint32_t id = IdOf(hwnd);
    // The pointer moves there first, as a real mouse would; the motion stays queued even if the
    // button event then fails.
    if (!id || !ReplayMouseMove(hwnd, x, y)) return false;
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = id;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return Push(e);
}

bool ReplayClick(WindowHandle hwnd, int button, int x, int y) {
    return ReplayButton(hwnd, button, true, x, y) && ReplayButton(hwnd, button, false, x, y);
}

bool ReplayKey(WindowHandle hwnd, unsigned vk) {
    const std::uint32_t id = IdOf(hwnd);
    const int scancode = detail::ScancodeOfVirtualKey(vk);
    if (!id || scancode == SDL_SCANCODE_UNKNOWN) return false;
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = id;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
        // Letters are translated by this symbol, other keys by their scancode. The modifiers stay
        // 0, so only Alt and F10 arrive as system keys.
        e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
        if (!Push(e)) return false;
    }
    return true;
}

bool ReplayClose(WindowHandle hwnd) {
    const std::uint32_t id = IdOf(hwnd);
    if (!id) return false;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = id;
    return Push(e);
}

bool ReplayQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return Push(e);
}

}  // namespace platform
