#include "CApp.h"

#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace {
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
}  // namespace

int CApp::Run() {
    // Closing the window destroys it (the default processing of WM_CLOSE);
    // its end ends the loop.
    window_.AddHandler(platform::WM_DESTROY, [this](const QelSDK::WINDOWMESSAGE&) {
        Quit();
        return 0;
    });
    if (window_.Create(0, "Morvane", kScreenWidth, kScreenHeight) != 0) return 0;
    platform::RECT outer{0, 0, kScreenWidth, kScreenHeight};
    platform::AdjustWindowRect(
        &outer, platform::GetWindowLong(window_.GetHandle(), platform::GWL_STYLE), false);
    int width = outer.right - outer.left;
    int height = outer.bottom - outer.top;
    window_.SetPosition((platform::GetSystemMetrics(platform::SM_CXSCREEN) - width) / 2,
                        (platform::GetSystemMetrics(platform::SM_CYSCREEN) - height) / 2);
    window_.Show();

    limiter_.Reset();
    while (DoEvents(false)) limiter_.Wait();
    return 0;
}
