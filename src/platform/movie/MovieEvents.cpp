/*
 * Passes events from any thread to a reader in the order they were queued. Each one wakes waiting
 * readers and, when a window is set, posts one message without the event's content, which must be
 * fetched with Get.
 */
#include "platform/movie/MovieEvents.h"

#include <chrono>

#include "platform/window/Messages.h"

namespace platform {

void MovieEventQueue::SetNotifyWindow(WindowHandle window, LONG message, LONG_PTR instanceData) {
    std::lock_guard<std::mutex> lock(mutex_);
    window_ = window;
    message_ = static_cast<unsigned>(message);
    instanceData_ = instanceData;
}

void MovieEventQueue::Queue(LONG code, LONG_PTR param1, LONG_PTR param2) {
    WindowHandle window;
    unsigned message;
    LONG_PTR instanceData;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(Event{code, param1, param2});
        queued_.notify_all();
        window = window_;
        message = message_;
        instanceData = instanceData_;
    }
    // Posted from copies after the lock is released, so the message queue is never entered with
    // the mutex held.
    if (window) PostMessage(window, message, 0, instanceData);
}

HRESULT MovieEventQueue::Get(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs) {
    if (!code || !param1 || !param2) return E_POINTER;
    std::unique_lock<std::mutex> lock(mutex_);
    auto ready = [this] { return !events_.empty(); };
    // The condition is checked again on each wakeup. A timeout of 0 skips the wait and just looks.
    if (timeoutMs < 0)
        queued_.wait(lock, ready);
    else if (timeoutMs > 0)
        queued_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    if (events_.empty()) return E_ABORT;
    const Event e = events_.front();
    events_.pop_front();
    *code = e.code;
    *param1 = e.param1;
    *param2 = e.param2;
    return S_OK;
}

}  // namespace platform
