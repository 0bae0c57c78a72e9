#pragma once
// The graph's event queue. Queuing an event posts the notification
// message to the window set for it, through the thread-safe message queue,
// so that the main thread drains the events in its own time.

#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/movie/MovieTypes.h"
#include "platform/Types.h"

namespace platform {

class MovieEventQueue {
public:
    void SetNotifyWindow(WindowHandle window, LONG message, LONG_PTR instanceData);
    // Any thread.
    void Queue(LONG code, LONG_PTR param1, LONG_PTR param2);
    // The oldest event; E_ABORT when none is queued within `timeoutMs`
    // (negative: wait as long as it takes).
    HRESULT Get(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs);

private:
    struct Event {
        LONG code;
        LONG_PTR param1;
        LONG_PTR param2;
    };

    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Event> events_;
    WindowHandle window_ = 0;
    unsigned message_ = 0;
    LONG_PTR instanceData_ = 0;
};

}  // namespace platform
