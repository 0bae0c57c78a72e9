/*
 * Creates a platform window, registers the object with the framework as that window's listener,
 * and passes each arriving message to the handler stored under its number. Create takes the class
 * name and the instance handle from the framework object, so that object has to exist first. The
 * inherited window_ is set by Register and zeroed by Unregister, and the methods here read it to
 * learn whether a window is attached.
 */
#include "QelSDK/FrameWork/Windows/QelWindow.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/FrameWork/Windows/QelInitializeWindows.h"
#include "platform/window/Window.h"

namespace QelSDK {
namespace {

std::uint32_t StyleOf(int code) {
    using namespace platform;
    switch (code) {
        case 0:
            return WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        case 1:
            return WS_OVERLAPPEDWINDOW;
        case 2:
            return WS_POPUP;
        case 3:
            return WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
        default:
            return static_cast<std::uint32_t>(code);
    }
}

}  // namespace

CWindow::~CWindow() {
    // No handler of a half-destroyed owner may see the window's last
    // messages, so handlers and registration go first.
    platform::WindowHandle hwnd = window_;
    handlers_.clear();
    // Unregister zeroes window_, which is why the handle was copied beforehand.
    Unregister();
    if (hwnd) platform::DestroyWindow(hwnd);
}

int CWindow::Create(int styleCode, const std::string& title, int width, int height) {
    if (window_) {
        // Destroyed while still registered, so messages sent during the destruction can reach the
        // handlers, unlike in the destructor.
        platform::DestroyWindow(window_);
        Unregister();
    }
    std::uint32_t style = StyleOf(styleCode);
    CInitializeWindows* framework = CInitializeWindows::GetInstance();
    std::string className =
        styleCode == 3 ? platform::kListBoxClass : (framework ? framework->GetClassName() : "");
    platform::RECT rect{0, 0, width, height};
    // Turns the wanted client area into the outer rectangle, whose left and top may become
    // negative. With 3-pixel borders a width of 640 gives left -3 and right 643, so the window is
    // made 646 wide while width_ keeps 640.
    platform::AdjustWindowRect(&rect, style, false);
    platform::WindowHandle hwnd = platform::CreateWindowEx(
        className, title, style, x_, y_, rect.right - rect.left, rect.bottom - rect.top,
        framework ? framework->GetInstanceHandle() : nullptr);
    if (!hwnd) {
        AssertReport(QEL_HERE, true, SJIS("ウィンドウの作成に失敗"));
        return 2;
    }
    width_ = width;
    height_ = height;
    // A new window has not been shown yet, whatever became of the last one.
    shown_ = false;
    Register(hwnd);
    return 0;
}

void CWindow::Show() {
    AssertReport(QEL_HERE, window_ == 0, SJIS("まだウィンドウが作成されていません"));
    if (!window_ || shown_) return;
    platform::ShowWindow(window_, platform::SW_SHOW);
    shown_ = true;
}

void CWindow::SetPosition(int x, int y) {
    platform::SetWindowPos(window_, 0, x, y, 0, 0, platform::SWP_NOZORDER | platform::SWP_NOSIZE);
    x_ = x;
    y_ = y;
}

void CWindow::SetStyle(int styleCode) {
    platform::SetWindowLong(window_, platform::GWL_STYLE, StyleOf(styleCode));
}

void CWindow::AddHandler(unsigned message, Handler handler) {
    handlers_[message] = std::move(handler);
}

int CWindow::OnMessage(const WINDOWMESSAGE& msg) {
    auto it = handlers_.find(msg.message);
    // An empty function stored for the number counts as no handler.
    if (it == handlers_.end() || !it->second) return 1;
    // A copy: the handler may replace itself while it runs.
    Handler handler = it->second;
    return handler(msg) == 0 ? 0 : 1;
}

}  // namespace QelSDK
