/*
 * Keeps a table of 256 key bits that window messages switch on and off, and hands out copies of it
 * when polled. Open sizes the table before registering, and messages ignore keys outside it.
 */
#include "QelSDK/Input/QelKeybordDriverWindowsMSG.h"

#include <cstddef>

#include "platform/window/Messages.h"

namespace QelSDK {

int CKeybordDriverWindowsMSG::Open() {
    keys_.assign(256, false);
    Clear();
    Register(0);
    return 0;
}

int CKeybordDriverWindowsMSG::GetState(std::vector<bool>& keys) {
    keys = keys_;
    return 0;
}

int CKeybordDriverWindowsMSG::Clear() {
    keys_.assign(keys_.size(), false);
    return GetKeyCount();
}

int CKeybordDriverWindowsMSG::OnMessage(const WINDOWMESSAGE& msg) {
    switch (msg.message) {
        case platform::WM_KEYDOWN:
        case platform::WM_KEYUP: {
            // Only the low byte names the key; a wider wParam never reaches
            // past the table.
            std::size_t key = msg.wParam & 0xFF;
            if (key < keys_.size()) keys_[key] = msg.message == platform::WM_KEYDOWN;
            break;
        }
        // Key-up messages go to another application while it is active, so keys held during a
        // switch would otherwise stay down.
        case platform::WM_ACTIVATEAPP:
            Clear();
            break;
        default:
            break;
    }
    return 1;
}

}  // namespace QelSDK
