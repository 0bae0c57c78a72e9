/*
 * Dispatches queued messages until none remain or the quit message is taken; any waiting comes
 * after the draining, so a later call handles the message that ended it.
 */
#include "QelSDK/FrameWork/Windows/QelApplicationWindows.h"

#include "platform/window/Messages.h"

namespace QelSDK {

bool CApplicationWindows::DoEvents(bool wait) {
    platform::Message msg;
    while (platform::PeekMessage(msg)) {
        if (msg.message == platform::WM_QUIT) return false;
        platform::TranslateMessage(msg);
        platform::DispatchMessage(msg);
    }
    if (wait) platform::WaitMessage();
    return true;
}

void CApplicationWindows::Quit() { platform::PostQuitMessage(0); }

}  // namespace QelSDK
