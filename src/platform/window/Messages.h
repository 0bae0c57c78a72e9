#pragma once
// The thread's message queue, fed from the window system's events and from
// posts of any thread, with the Windows message numbers. Only the main
// thread (the one that creates the windows) takes messages; any thread may
// post them.

#include <cstdint>

#include "platform/Types.h"

namespace platform {

// Message numbers, with the Windows values.
inline constexpr unsigned WM_NULL = 0x0000;
inline constexpr unsigned WM_CREATE = 0x0001;
inline constexpr unsigned WM_DESTROY = 0x0002;
inline constexpr unsigned WM_MOVE = 0x0003;
inline constexpr unsigned WM_SIZE = 0x0005;
inline constexpr unsigned WM_SETFOCUS = 0x0007;
inline constexpr unsigned WM_KILLFOCUS = 0x0008;
inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_QUIT = 0x0012;
inline constexpr unsigned WM_ACTIVATEAPP = 0x001C;
inline constexpr unsigned WM_NCCREATE = 0x0081;
inline constexpr unsigned WM_NCDESTROY = 0x0082;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_CHAR = 0x0102;
inline constexpr unsigned WM_SYSKEYDOWN = 0x0104;
inline constexpr unsigned WM_SYSKEYUP = 0x0105;
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_RBUTTONDOWN = 0x0204;
inline constexpr unsigned WM_RBUTTONUP = 0x0205;
inline constexpr unsigned WM_MBUTTONDOWN = 0x0207;
inline constexpr unsigned WM_MBUTTONUP = 0x0208;
inline constexpr unsigned WM_MOUSEWHEEL = 0x020A;
inline constexpr unsigned WM_USER = 0x0400;

// System commands in the wParam of WM_SYSCOMMAND (the low four bits are
// the system's own).
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_RESTORE = 0xF120;

// Button and modifier flags in the wParam of mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// One queued message.
struct Message {
    WindowHandle hwnd;  // 0 for a message to the thread itself (WM_QUIT)
    unsigned message;
    WPARAM wParam;
    LPARAM lParam;
};

// Two 16-bit halves packed into an lParam, and unpacked again; the
// coordinates of mouse messages are signed halves.
constexpr LPARAM MakeLParam(unsigned low, unsigned high) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(high & 0xFFFF) << 16) | (low & 0xFFFF));
}
constexpr unsigned LoWord(std::uintptr_t v) { return static_cast<unsigned>(v & 0xFFFF); }
constexpr unsigned HiWord(std::uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFF); }
constexpr int GetXLParam(LPARAM lp) {
    return static_cast<std::int16_t>(LoWord(static_cast<std::uintptr_t>(lp)));
}
constexpr int GetYLParam(LPARAM lp) {
    return static_cast<std::int16_t>(HiWord(static_cast<std::uintptr_t>(lp)));
}

// Takes the next message into `out`; false when the queue is empty. Every
// call first takes in what the window system has delivered and makes the
// system cursor follow the cursor display counter.
bool PeekMessage(Message& out);

// Adds the character messages a key-down message stands for (Enter,
// Backspace, Escape and Tab give 13, 8, 27 and 9) at the front of the
// queue, so they are taken next. True when the message was a key message.
bool TranslateMessage(const Message& msg);

// Hands the message to its window's procedure and answers the result; 0
// when the window no longer exists or the message is for the thread.
LRESULT DispatchMessage(const Message& msg);

// Blocks until the queue holds a message, without taking it.
void WaitMessage();

// Puts WM_QUIT with `exitCode` at the back of the queue. Any thread.
void PostQuitMessage(int exitCode);

// Puts a message at the back of the queue; false when the queue is full or
// cannot be reached. Any thread.
bool PostMessage(WindowHandle hwnd, unsigned message, WPARAM wParam, LPARAM lParam);

// Calls the window's procedure at once and answers its result; 0 when the
// window does not exist. Main thread.
LRESULT SendMessage(WindowHandle hwnd, unsigned message, WPARAM wParam, LPARAM lParam);

// The default processing of a message: WM_CLOSE destroys the window,
// WM_NCCREATE lets creation go on, the rest is done with nothing to do.
LRESULT DefWindowProc(WindowHandle hwnd, unsigned message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
