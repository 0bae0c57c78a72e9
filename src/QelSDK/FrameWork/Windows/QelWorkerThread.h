#pragma once
// The engine's thread object: a body that loops until its stop flag is
// raised, started and stopped by its owner.

#include <atomic>
#include <functional>
#include <memory>

#include "platform/system/Thread.h"

namespace QelSDK {

class CWorkerThread {
public:
    // The body reads the stop flag (never writes it) and returns the
    // thread's exit code.
    using Body = std::function<unsigned(const std::atomic<bool>* stop)>;

    CWorkerThread() = default;
    ~CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    void SetFunction(Body body);

    // Stops a running thread, then starts the body. Priority code 2 starts
    // at normal priority at once; other codes set the priority before the
    // body runs. Answers 0 in every case.
    int Start(int priorityCode);

    // Raises the stop flag and waits, looking every 100 ms, until the body
    // has returned. Never ends a thread by force.
    void Stop();

    // The result of setting the thread's priority by code.
    bool SetPriority(int priorityCode);

    bool IsRunning() const { return running_.load(); }

private:
    static unsigned ThreadProc(CWorkerThread* self);

    Body body_;
    std::unique_ptr<platform::Thread> thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
};

}  // namespace QelSDK
