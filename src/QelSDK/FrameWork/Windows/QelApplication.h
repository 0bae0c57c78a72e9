#pragma once
// The application interface: the program's one application object runs the
// main loop and drains the window messages.

namespace QelSDK {

class IApplication {
public:
    virtual ~IApplication() = default;
    // The whole application, from start-up to shutdown.
    virtual int Run() = 0;
    // Dispatches every waiting message; false once the quit message came.
    virtual bool DoEvents(bool wait) = 0;
    // Asks the main loop to end.
    virtual void Quit() = 0;
};

}  // namespace QelSDK
