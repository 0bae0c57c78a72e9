#pragma once
// The application base over the thread's message queue.

#include "QelSDK/FrameWork/Windows/QelApplication.h"

namespace QelSDK {

class CApplicationWindows : public IApplication {
public:
    // Takes and dispatches every waiting message. Answers false at once when
    // the quit message is taken (messages behind it stay queued); otherwise
    // true once the queue is empty, after waiting for a new message first
    // when `wait` is set.
    bool DoEvents(bool wait) override;

    // Posts the quit message with exit code 0.
    void Quit() override;
};

}  // namespace QelSDK
