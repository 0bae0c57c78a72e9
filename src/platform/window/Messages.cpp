#include "platform/window/Messages.h"

#include <deque>
#include <mutex>
#include <vector>

#include "platform/window/Cursor.h"
#include "platform/window/InputEvents.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

namespace platform {
namespace {

// The queue of the main thread. Posts from other threads travel through the
// window system's own event queue, which is safe between threads, and are
// moved here in order with everything else.
std::deque<Message>& Queue() {
    static std::deque<Message> queue;
    return queue;
}

void Append(const std::vector<Message>& messages) {
    for (const Message& m : messages) Queue().push_back(m);
}

// What one event of the window system becomes.
void Translate(const SDL_Event& e) {
    std::vector<Message> out;
    if (e.type == detail::PostedEventType()) {
        out.push_back(Message{e.user.windowID, static_cast<unsigned>(e.user.code),
                              reinterpret_cast<WPARAM>(e.user.data1),
                              reinterpret_cast<LPARAM>(e.user.data2)});
    } else if (e.type == SDL_QUIT) {
        // An interrupt or termination request ends the loop like a quit.
        out.push_back(Message{0, WM_QUIT, 0, 0});
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) {
        WindowHandle hwnd = detail::WindowFromSdlId(e.window.windowID);
        if (hwnd) out.push_back(Message{hwnd, WM_CLOSE, 0, 0});
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        WindowHandle hwnd = detail::WindowFromSdlId(e.window.windowID);
        if (hwnd) out.push_back(Message{hwnd, WM_PAINT, 0, 0});
    } else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                                             e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                                             e.window.event == SDL_WINDOWEVENT_RESTORED)) {
        // The window manager has already done it; the program hears of it
        // as the system command, after the fact.
        WindowHandle hwnd = detail::WindowFromSdlId(e.window.windowID);
        const WPARAM command = e.window.event == SDL_WINDOWEVENT_MINIMIZED   ? SC_MINIMIZE
                               : e.window.event == SDL_WINDOWEVENT_MAXIMIZED ? SC_MAXIMIZE
                                                                             : SC_RESTORE;
        if (hwnd) out.push_back(Message{hwnd, WM_SYSCOMMAND, command, 0});
    } else {
        detail::TranslateInputEvent(e, out);
    }
    Append(out);
}

// Takes in everything the window system has delivered so far.
void Pump() {
    ApplyCursorVisibility();
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Translate(e);
}

}  // namespace

namespace detail {

std::uint32_t PostedEventType() {
    static const std::uint32_t type = [] {
        std::uint32_t t = SDL_RegisterEvents(1);
        return t == static_cast<std::uint32_t>(-1) ? static_cast<std::uint32_t>(SDL_USEREVENT) : t;
    }();
    return type;
}

}  // namespace detail

bool PeekMessage(Message& out) {
    Pump();
    if (Queue().empty()) return false;
    out = Queue().front();
    Queue().pop_front();
    return true;
}

bool TranslateMessage(const Message& msg) {
    if (msg.message < WM_KEYDOWN || msg.message > WM_SYSKEYUP) return false;
    std::vector<Message> characters;
    detail::CharactersOfKey(msg, characters);
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) Queue().push_front(*it);
    return true;
}

LRESULT DispatchMessage(const Message& msg) {
    if (msg.hwnd == 0) return 0;
    const LRESULT result = SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    if (msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_MAXIMIZE && result == 0) {
        // The program refused the maximise the window manager already made:
        // undo it (a full-screen window is left as it is).
        SDL_Window* window = detail::SdlWindowOf(msg.hwnd);
        if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0 &&
            (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0)
            SDL_RestoreWindow(window);
    }
    return result;
}

void WaitMessage() {
    Pump();
    while (Queue().empty()) {
        if (!detail::EnsureEvents()) return;
        SDL_Event e;
        if (SDL_WaitEvent(&e) == 0) return;
        Translate(e);
        ApplyCursorVisibility();
    }
}

void PostQuitMessage(int exitCode) {
    PostMessage(0, WM_QUIT, static_cast<WPARAM>(static_cast<unsigned>(exitCode)), 0);
}

bool PostMessage(WindowHandle hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (!detail::EnsureEvents()) return false;
    SDL_Event e{};
    e.type = detail::PostedEventType();
    e.user.windowID = hwnd;
    e.user.code = static_cast<Sint32>(message);
    e.user.data1 = reinterpret_cast<void*>(wParam);
    e.user.data2 = reinterpret_cast<void*>(lParam);
    return SDL_PushEvent(&e) == 1;
}

LRESULT SendMessage(WindowHandle hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    WindowProcedure procedure = detail::ProcedureOf(hwnd);
    return procedure ? procedure(hwnd, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(WindowHandle hwnd, unsigned message, WPARAM, LPARAM) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_NCCREATE:
            return 1;
        case WM_SYSCOMMAND:
            // The window manager carried the command out already.
            return 1;
        default:
            return 0;
    }
}

}  // namespace platform
