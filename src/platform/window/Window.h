#pragma once
// Window classes and windows over the window system, with the Windows style
// bits. Window sizes here are client sizes: the window manager draws any
// frame outside the client area, so a window's rectangle is its client
// rectangle and adjusting a rectangle for a style leaves it as it is. All of
// this runs on the main thread.

#include <cstdint>
#include <string>

#include "platform/system/Module.h"
#include "platform/Types.h"

namespace platform {

// The program instance that registers classes and owns windows.
using InstanceHandle = ModuleHandle;

// A window procedure.
using WindowProcedure = LRESULT (*)(WindowHandle, unsigned, WPARAM, LPARAM);

// Window styles, with the Windows values.
inline constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr std::uint32_t LBS_NOINTEGRALHEIGHT = 0x0100;

// Class styles.
inline constexpr std::uint32_t CS_VREDRAW = 0x0001;
inline constexpr std::uint32_t CS_HREDRAW = 0x0002;

// The window-system class of list boxes; its windows here are plain windows.
inline constexpr const char* kListBoxClass = "LISTBOX";

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// SetWindowPos: the order to place the window in, and the flags.
inline constexpr WindowHandle HWND_TOP = 0;
inline constexpr WindowHandle HWND_TOPMOST = 0xFFFFFFFFu;
inline constexpr WindowHandle HWND_NOTOPMOST = 0xFFFFFFFEu;
inline constexpr unsigned SWP_NOSIZE = 0x0001;
inline constexpr unsigned SWP_NOMOVE = 0x0002;
inline constexpr unsigned SWP_NOZORDER = 0x0004;
inline constexpr unsigned SWP_NOACTIVATE = 0x0010;
inline constexpr unsigned SWP_FRAMECHANGED = 0x0020;
inline constexpr unsigned SWP_SHOWWINDOW = 0x0040;
inline constexpr unsigned SWP_HIDEWINDOW = 0x0080;

// Window-long index of the style.
inline constexpr int GWL_STYLE = -16;

// System metrics: the desktop's size.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

// A window class.
struct WNDCLASSEX {
    std::uint32_t style = 0;
    WindowProcedure procedure = nullptr;
    InstanceHandle instance = nullptr;
    std::string className;
};

// Registers a class; false when the name is empty or taken, the procedure
// is missing, or there is no window system to make windows on.
bool RegisterClassEx(const WNDCLASSEX& windowClass);

// Makes a window of a registered class (or of "LISTBOX") and sends it
// WM_NCCREATE and WM_CREATE. `title` is CP932. The window is hidden unless
// the style holds WS_VISIBLE. Answers 0 when it cannot be made.
WindowHandle CreateWindowEx(const std::string& className, const std::string& title,
                            std::uint32_t style, int x, int y, int width, int height,
                            InstanceHandle instance);

// Sends WM_DESTROY and WM_NCDESTROY, then removes the window. Its handle is
// never given to another window. False when it does not exist.
bool DestroyWindow(WindowHandle hwnd);

// Whether the handle names a window that exists.
bool IsWindow(WindowHandle hwnd);

// Shows, hides, minimises, maximises or restores; answers whether the
// window was visible before.
bool ShowWindow(WindowHandle hwnd, int command);

// Whether the window is shown.
bool IsWindowVisible(WindowHandle hwnd);

// Moves, sizes (client size), reorders (HWND_TOPMOST, HWND_NOTOPMOST) and
// shows or hides the window as the flags allow.
bool SetWindowPos(WindowHandle hwnd, WindowHandle insertAfter, int x, int y, int width, int height,
                  unsigned flags);

// GWL_STYLE: sets the style bits and answers the old ones (0 on failure).
// The frame follows at once; size, position and visibility do not change.
std::uint32_t SetWindowLong(WindowHandle hwnd, int index, std::uint32_t value);
std::uint32_t GetWindowLong(WindowHandle hwnd, int index);

// The outer rectangle for a client rectangle: the same rectangle here.
bool AdjustWindowRect(RECT* rect, std::uint32_t style, bool menu);

// The client area, from (0, 0); and the window's rectangle on the desktop.
bool GetClientRect(WindowHandle hwnd, RECT* rect);
bool GetWindowRect(WindowHandle hwnd, RECT* rect);

// SM_CXSCREEN and SM_CYSCREEN: the desktop's size; 0 for anything else or
// when it cannot be read.
int GetSystemMetrics(int index);

}  // namespace platform
