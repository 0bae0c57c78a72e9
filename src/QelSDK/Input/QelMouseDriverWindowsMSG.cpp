#include "QelSDK/Input/QelMouseDriverWindowsMSG.h"

#include <cstdint>

#include "platform/window/Cursor.h"
#include "platform/window/InputState.h"
#include "platform/window/Messages.h"
#include "platform/window/VirtualKeys.h"

namespace QelSDK {

CMouseDriverWindowsMSG::CMouseDriverWindowsMSG(platform::WindowHandle hwnd) : hwnd_(hwnd) {}

int CMouseDriverWindowsMSG::Open() {
    axes_.assign(3, 0);
    buttons_.assign(3, false);
    displayCount_ = 0;
    Register(0);
    return 0;
}

int CMouseDriverWindowsMSG::GetState(std::vector<int>& axes, std::vector<bool>& buttons) {
    platform::POINT cursor{0, 0};
    platform::GetCursorPos(&cursor);
    platform::ScreenToClient(hwnd_, &cursor);
    // Only the wheel lives in the driver; the cursor is read now.
    axes = axes_;
    axes[0] = cursor.x;
    axes[1] = cursor.y;
    // The two main buttons as they are at this moment, whichever window is
    // active; the middle one as its messages left it.
    buttons_[0] = platform::GetAsyncKeyState(platform::VK_LBUTTON) < 0;
    buttons_[1] = platform::GetAsyncKeyState(platform::VK_RBUTTON) < 0;
    buttons = buttons_;
    return 0;
}

void CMouseDriverWindowsMSG::HideSystemCursor() { displayCount_ = platform::ShowCursor(false); }

void CMouseDriverWindowsMSG::ShowSystemCursor() { displayCount_ = platform::ShowCursor(true); }

int CMouseDriverWindowsMSG::OnMessage(const WINDOWMESSAGE& msg) {
    switch (msg.message) {
        case platform::WM_MBUTTONDOWN:
        case platform::WM_MBUTTONUP:
            buttons_[2] = (msg.wParam & platform::MK_MBUTTON) != 0;
            break;
        case platform::WM_MOUSEWHEEL: {
            // The signed high word is the movement, 120 per notch. The sum
            // wraps instead of overflowing.
            int delta = static_cast<std::int16_t>(platform::HiWord(msg.wParam));
            axes_[2] =
                static_cast<int>(static_cast<unsigned>(axes_[2]) + static_cast<unsigned>(delta));
            break;
        }
        default:
            break;
    }
    return 1;
}

}  // namespace QelSDK
