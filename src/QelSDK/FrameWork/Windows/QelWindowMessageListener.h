#pragma once
// The base of every object that receives window messages through the
// framework's window procedure: for one window, or for all windows.

#include "platform/Types.h"

namespace QelSDK {

// One window message as listeners and handlers see it.
struct WINDOWMESSAGE {
    platform::WindowHandle hwnd;
    unsigned message;
    platform::WPARAM wParam;
    platform::LPARAM lParam;
};

class IWindowMessageListener {
public:
    IWindowMessageListener() = default;
    IWindowMessageListener(const IWindowMessageListener&) = delete;
    IWindowMessageListener& operator=(const IWindowMessageListener&) = delete;
    virtual ~IWindowMessageListener();

    // 0: handled, the dispatch ends; anything else lets the next listener,
    // and finally the default processing, see the message.
    virtual int OnMessage(const WINDOWMESSAGE& msg) = 0;

    // Listens to `hwnd`'s messages, or to every window's with 0. Does not
    // unregister first.
    void Register(platform::WindowHandle hwnd);

    // Stops listening; nothing when not registered.
    void Unregister();

    bool IsRegistered() const { return registered_; }

protected:
    // The window listened to; 0 means all windows.
    platform::WindowHandle window_ = 0;

private:
    bool registered_ = false;
};

}  // namespace QelSDK
