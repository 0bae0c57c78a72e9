#pragma once
// The mouse driver fed by window messages and direct queries: the cursor
// and the left and right buttons are read when polled, the middle button
// and the wheel come from messages.

#include <vector>

#include "QelSDK/FrameWork/Windows/QelWindowMessageListener.h"
#include "QelSDK/Input/QelMouseDriver.h"
#include "platform/Types.h"

namespace QelSDK {

class CMouseDriverWindowsMSG : public IWindowMessageListener, public IMouseDriver {
public:
    // Cursor positions are given in the client coordinates of `hwnd`.
    explicit CMouseDriverWindowsMSG(platform::WindowHandle hwnd);

    // Zeroes the axes and buttons and listens to all windows.
    int Open() override;
    // The driver listens until it is destroyed.
    void Close() override {}
    int GetState(std::vector<int>& axes, std::vector<bool>& buttons) override;
    int GetAxisCount() override { return 3; }
    int GetButtonCount() override { return 3; }
    void HideSystemCursor() override;
    void ShowSystemCursor() override;
    bool IsSystemCursorVisible() override { return displayCount_ >= 0; }

    // Never ends the dispatch.
    int OnMessage(const WINDOWMESSAGE& msg) override;

private:
    std::vector<int> axes_ = std::vector<int>(3, 0);           // x, y, wheel sum
    std::vector<bool> buttons_ = std::vector<bool>(3, false);  // left, right, middle
    platform::WindowHandle hwnd_;
    int displayCount_ = 0;
};

}  // namespace QelSDK
