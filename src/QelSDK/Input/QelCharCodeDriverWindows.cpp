#include "QelSDK/Input/QelCharCodeDriverWindows.h"

#include <cstdint>

#include "platform/window/Messages.h"

namespace QelSDK {

int CCharCodeDriverWindows::Open() {
    Register(0);
    return 0;
}

int CCharCodeDriverWindows::OnMessage(const WINDOWMESSAGE& msg) {
    if (msg.message == platform::WM_CHAR && callback_) {
        // The low byte as a signed character: bytes from 0x80 arrive
        // negative.
        callback_(static_cast<std::int8_t>(msg.wParam & 0xFF));
    }
    return 1;
}

}  // namespace QelSDK
