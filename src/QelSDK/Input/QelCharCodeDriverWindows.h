#pragma once
// The character driver fed by window messages: every WM_CHAR byte goes to
// the callback, a double-byte character as two calls, lead byte first.

#include "QelSDK/FrameWork/Windows/QelWindowMessageListener.h"
#include "QelSDK/Input/QelCharCodeDriver.h"

namespace QelSDK {

class CCharCodeDriverWindows : public IWindowMessageListener, public ICharCodeDriver {
public:
    CCharCodeDriverWindows() = default;

    // Listens to all windows.
    int Open() override;
    // The driver listens until it is destroyed.
    void Close() override {}
    void SetCallback(const CharCodeCallback& callback) override { callback_ = callback; }

    // Never ends the dispatch.
    int OnMessage(const WINDOWMESSAGE& msg) override;

private:
    CharCodeCallback callback_;
};

}  // namespace QelSDK
