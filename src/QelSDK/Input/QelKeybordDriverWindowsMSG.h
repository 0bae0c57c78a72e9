#pragma once
// The keyboard driver fed by window messages: key-down and key-up set and
// clear the bit of their virtual key; switching applications clears all.

#include <vector>

#include "QelSDK/FrameWork/Windows/QelWindowMessageListener.h"
#include "QelSDK/Input/QelKeybordDriver.h"

namespace QelSDK {

class CKeybordDriverWindowsMSG : public IWindowMessageListener, public IKeybordDriver {
public:
    CKeybordDriverWindowsMSG() = default;

    // Sizes the key bits to 256, clears them and listens to all windows.
    int Open() override;
    // The driver listens until it is destroyed.
    void Close() override {}
    int GetState(std::vector<bool>& keys) override;
    int GetKeyCount() override { return static_cast<int>(keys_.size()); }
    int Clear() override;

    // Never ends the dispatch. Keys pressed with Alt (and F10) come as
    // system keys and are not seen.
    int OnMessage(const WINDOWMESSAGE& msg) override;

private:
    std::vector<bool> keys_;
};

}  // namespace QelSDK
