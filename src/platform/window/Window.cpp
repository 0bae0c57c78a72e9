/*
 * Keeps one record per window behind a number handle and turns window calls into SDL calls on that
 * record's SDL window. Registering a class stores its procedure, creation copies it into the
 * record, and messages find it there through the handle. A second map leads from SDL's window ids
 * back to handles, so creation and destruction must change both maps together. The maps have no
 * lock and rest on main-thread use; the mutex covers the start of SDL only.
 */
#include "platform/window/Window.h"

#include <map>
#include <mutex>

#include "platform/window/ImeTracking.h"
#include "platform/window/Messages.h"
#include "platform/text/Text.h"
#include "platform/window/WindowSystem.h"

namespace platform {
namespace {

// A width of 0 means that no picture is presented. SetPresentedArea clears the whole record when
// any size is not positive, so testing the width alone is enough.
struct PresentedArea {
    int sourceWidth = 0, sourceHeight = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

struct WindowRecord {
    SDL_Window* sdl = nullptr;
    WindowProcedure procedure = nullptr;
    std::uint32_t style = 0;
    // Set before the destroy messages go out, so a procedure that calls DestroyWindow again from
    // inside them gets false and no second teardown runs.
    bool destroying = false;
    PresentedArea presented;
};

struct WindowSystem {
    std::map<std::string, WNDCLASSEX> classes;
    std::map<WindowHandle, WindowRecord> windows;
    std::map<std::uint32_t, WindowHandle> bySdlId;
    WindowHandle nextHandle = 0x100;  // small values stay free for special handles
    bool openGL = false;
};

// Main thread only, like the windows themselves.
WindowSystem& Windows() {
    static WindowSystem system;
    return system;
}

// Shared by both starts, since starting SDL video also starts its events. The mutex is not
// recursive: neither start may call the other while holding it.
std::mutex& InitLock() {
    static std::mutex m;
    return m;
}

// The pointer stays good while other windows are added, as map nodes do not move, but not once
// this window is erased. Look the window up again after sending messages.
WindowRecord* Find(WindowHandle hwnd) {
    auto it = Windows().windows.find(hwnd);
    return it == Windows().windows.end() ? nullptr : &it->second;
}

std::uint32_t SdlFlagsOf(std::uint32_t style) {
    std::uint32_t flags = 0;
    if (!(style & WS_VISIBLE)) flags |= SDL_WINDOW_HIDDEN;
    // WS_CAPTION is two bits and needs both: 0x00800000 alone still gives a borderless window.
    if ((style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
    if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    return flags;
}

void ApplyFrame(SDL_Window* w, std::uint32_t style) {
    SDL_SetWindowBordered(w, (style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(w, (style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
}

LRESULT ListBoxProcedure(WindowHandle hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

namespace detail {

bool EnsureEvents() {
    std::lock_guard<std::mutex> lock(InitLock());
    // Asking first keeps repeated calls from raising SDL's own start count.
    if (SDL_WasInit(SDL_INIT_EVENTS)) return true;
    return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

// A missing GL driver is not a failure: it only clears `openGL`, and windows are then made without
// GL.
bool EnsureVideo() {
    std::lock_guard<std::mutex> lock(InitLock());
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Closing the last window is a WM_CLOSE for the program to decide on,
    // not the end of the program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SDL_Log("no window system: %s", SDL_GetError());
        return false;
    }
    // Loaded once for the whole run: windows can then carry a GL context,
    // and the GL driver is not unloaded and loaded again with each window.
    Windows().openGL = SDL_GL_LoadLibrary(nullptr) == 0;
    return true;
}

bool OpenGLAvailable() { return Windows().openGL; }

WindowHandle WindowFromSdlId(std::uint32_t sdlId) {
    auto it = Windows().bySdlId.find(sdlId);
    return it == Windows().bySdlId.end() ? 0 : it->second;
}

SDL_Window* SdlWindowOf(WindowHandle hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? w->sdl : nullptr;
}

void SetPresentedArea(WindowHandle hwnd, int sourceWidth, int sourceHeight, int x, int y, int width,
                      int height) {
    WindowRecord* w = Find(hwnd);
    if (!w) return;
    if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0)
        w->presented = PresentedArea{};
    else
        w->presented = PresentedArea{sourceWidth, sourceHeight, x, y, width, height};
}

// Undoes the shift, then the scale. With a 640x480 picture shown at (100, 0) in 1280x960, client x
// 740 becomes (740 - 100) * 640 / 1280 = 320. Points outside the picture are not clamped: x 0
// becomes -50. The product is taken in 64 bits so that it cannot overflow.
void ToPresentedArea(WindowHandle hwnd, int* x, int* y) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->presented.width <= 0) return;
    const PresentedArea& a = w->presented;
    if (a.width == a.sourceWidth && a.height == a.sourceHeight && a.x == 0 && a.y == 0) return;
    *x = static_cast<int>(static_cast<long long>(*x - a.x) * a.sourceWidth / a.width);
    *y = static_cast<int>(static_cast<long long>(*y - a.y) * a.sourceHeight / a.height);
}

WindowProcedure ProcedureOf(WindowHandle hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? w->procedure : nullptr;
}

}  // namespace detail

bool RegisterClassEx(const WNDCLASSEX& windowClass) {
    if (windowClass.className.empty() || !windowClass.procedure) return false;
    if (!detail::EnsureVideo()) return false;
    // A taken name keeps its first registration, because emplace does not overwrite.
    return Windows().classes.emplace(windowClass.className, windowClass).second;
}

WindowHandle CreateWindowEx(const std::string& className, const std::string& title,
                            std::uint32_t style, int x, int y, int width, int height,
                            InstanceHandle /*instance*/) {
    WindowProcedure procedure = nullptr;
    // Tested before the class map, so a class registered under this name is never used.
    if (className == kListBoxClass) {
        procedure = &ListBoxProcedure;
    } else {
        auto it = Windows().classes.find(className);
        if (it == Windows().classes.end()) return 0;
        procedure = it->second.procedure;
    }
    if (!detail::EnsureVideo()) return 0;

    std::string utf8Title = Cp932ToUtf8(title);
    std::uint32_t flags = SdlFlagsOf(style);
    SDL_Window* sdl = nullptr;
    if (Windows().openGL)
        sdl = SDL_CreateWindow(utf8Title.c_str(), x, y, width, height, flags | SDL_WINDOW_OPENGL);
    // Also the second try when a window with GL could not be made.
    if (!sdl) sdl = SDL_CreateWindow(utf8Title.c_str(), x, y, width, height, flags);
    if (!sdl) return 0;

    WindowHandle hwnd = Windows().nextHandle++;
    // The record must be in place before the first message, since SendMessage reaches the
    // procedure through the handle.
    Windows().windows[hwnd] = WindowRecord{sdl, procedure, style, false, {}};
    Windows().bySdlId[SDL_GetWindowID(sdl)] = hwnd;

    // A procedure that refuses WM_NCCREATE, or answers -1 to WM_CREATE,
    // stops the creation.
    if (SendMessage(hwnd, WM_NCCREATE, 0, 0) == 0 || SendMessage(hwnd, WM_CREATE, 0, 0) == -1) {
        // A refused window still gets WM_DESTROY and WM_NCDESTROY.
        DestroyWindow(hwnd);
        return 0;
    }
    // The procedure may have destroyed the window while handling WM_CREATE.
    return IsWindow(hwnd) ? hwnd : 0;
}

bool DestroyWindow(WindowHandle hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->destroying) return false;
    w->destroying = true;
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // The procedure ran in between, so the earlier pointer is not relied on.
    w = Find(hwnd);
    if (!w) return true;
    // The id has to be read while the SDL window still exists.
    Windows().bySdlId.erase(SDL_GetWindowID(w->sdl));
    SDL_DestroyWindow(w->sdl);
    Windows().windows.erase(hwnd);
    detail::ImeForgetWindow(hwnd);
    return true;
}

bool IsWindow(WindowHandle hwnd) { return Find(hwnd) != nullptr; }

bool IsWindowVisible(WindowHandle hwnd) {
    WindowRecord* w = Find(hwnd);
    return w && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN) != 0;
}

bool ShowWindow(WindowHandle hwnd, int command) {
    WindowRecord* w = Find(hwnd);
    if (!w) return false;
    bool wasVisible = IsWindowVisible(hwnd);
    switch (command) {
        case SW_HIDE:
            SDL_HideWindow(w->sdl);
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
            // Shown first, so a hidden window does not stay hidden behind its minimised state.
            SDL_ShowWindow(w->sdl);
            SDL_MinimizeWindow(w->sdl);
            break;
        case SW_MAXIMIZE:
            SDL_ShowWindow(w->sdl);
            SDL_MaximizeWindow(w->sdl);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            SDL_ShowWindow(w->sdl);
            SDL_RestoreWindow(w->sdl);
            break;
        default:
            SDL_ShowWindow(w->sdl);
            break;
    }
    return wasVisible;
}

bool SetWindowPos(WindowHandle hwnd, WindowHandle insertAfter, int x, int y, int width, int height,
                  unsigned flags) {
    WindowRecord* w = Find(hwnd);
    if (!w) return false;
    // HWND_TOP matches neither test and leaves the order as it is.
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST) SDL_SetWindowAlwaysOnTop(w->sdl, SDL_TRUE);
        if (insertAfter == HWND_NOTOPMOST) SDL_SetWindowAlwaysOnTop(w->sdl, SDL_FALSE);
    }
    // SDL refuses sizes below 1, so 0 or less becomes 1.
    if (!(flags & SWP_NOSIZE))
        SDL_SetWindowSize(w->sdl, width > 0 ? width : 1, height > 0 ? height : 1);
    if (!(flags & SWP_NOMOVE)) SDL_SetWindowPosition(w->sdl, x, y);
    if (flags & SWP_SHOWWINDOW) SDL_ShowWindow(w->sdl);
    // With both flags set, hiding comes last and wins.
    if (flags & SWP_HIDEWINDOW) SDL_HideWindow(w->sdl);
    return true;
}

// An answer of 0 can also be a true old style, as WS_OVERLAPPED is 0.
std::uint32_t SetWindowLong(WindowHandle hwnd, int index, std::uint32_t value) {
    WindowRecord* w = Find(hwnd);
    if (!w || index != GWL_STYLE) return 0;
    std::uint32_t old = w->style;
    w->style = value;
    ApplyFrame(w->sdl, value);
    return old;
}

std::uint32_t GetWindowLong(WindowHandle hwnd, int index) {
    WindowRecord* w = Find(hwnd);
    return w && index == GWL_STYLE ? w->style : 0;
}

bool AdjustWindowRect(RECT* rect, std::uint32_t /*style*/, bool /*menu*/) {
    return rect != nullptr;
}

bool GetClientRect(WindowHandle hwnd, RECT* rect) {
    WindowRecord* w = Find(hwnd);
    if (!w || !rect) return false;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(w->sdl, &width, &height);
    *rect = RECT{0, 0, width, height};
    return true;
}

// Right and bottom lie one past the last pixel: 640x480 at (100, 50) gives (100, 50, 740, 530).
bool GetWindowRect(WindowHandle hwnd, RECT* rect) {
    WindowRecord* w = Find(hwnd);
    if (!w || !rect) return false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(w->sdl, &x, &y);
    SDL_GetWindowSize(w->sdl, &width, &height);
    *rect = RECT{x, y, x + width, y + height};
    return true;
}

int GetSystemMetrics(int index) {
    // The index is tested first, so an unknown one does not start the window system.
    if ((index != SM_CXSCREEN && index != SM_CYSCREEN) || !detail::EnsureVideo()) return 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return index == SM_CXSCREEN ? mode.w : mode.h;
}

}  // namespace platform
