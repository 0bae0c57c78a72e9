/*
 * Runs a body on its own thread and ends it by cooperation, not by force. Start raises running_
 * and ThreadProc lowers it once the body has returned; Stop raises stop_, which the body reads
 * through a pointer. Start and the destructor call Stop first, so a body that ignores the flag
 * blocks them too.
 */
#include "QelSDK/FrameWork/Windows/QelWorkerThread.h"

namespace QelSDK {
namespace {

int PriorityOf(int code) {
    switch (code) {
        case 0:
            return platform::THREAD_PRIORITY_HIGHEST;
        case 1:
            return platform::THREAD_PRIORITY_ABOVE_NORMAL;
        case 2:
            return platform::THREAD_PRIORITY_NORMAL;
        case 3:
            return platform::THREAD_PRIORITY_BELOW_NORMAL;
        case 4:
            return platform::THREAD_PRIORITY_LOWEST;
        default:
            return code;
    }
}

}  // namespace

CWorkerThread::~CWorkerThread() {
    Stop();
    body_ = nullptr;
}

void CWorkerThread::SetFunction(Body body) { body_ = std::move(body); }

int CWorkerThread::Start(int priorityCode) {
    Stop();
    // Raised before the thread exists: a short body could otherwise finish first, and a late true
    // would keep Stop waiting for ever.
    running_ = true;
    bool suspended = priorityCode != 2;
    thread_ = platform::Thread::Create([this] { return ThreadProc(this); }, suspended);
    if (!thread_) {
        // No thread could be made: nothing runs, so nothing is running.
        running_ = false;
        return 0;
    }
    if (suspended) {
        SetPriority(priorityCode);
        thread_->Resume();
    }
    return 0;
}

void CWorkerThread::Stop() {
    if (thread_) {
        stop_ = true;
        while (running_.load()) thread_->WaitFor(100);
        thread_.reset();
    }
    // Lowered again so that the next body does not end at once.
    stop_ = false;
    running_ = false;
}

bool CWorkerThread::SetPriority(int priorityCode) {
    if (!thread_) return false;
    return thread_->SetPriority(PriorityOf(priorityCode));
}

unsigned CWorkerThread::ThreadProc(CWorkerThread* self) {
    unsigned code = self->body_ ? self->body_(&self->stop_) : 0;
    self->running_ = false;
    return code;
}

}  // namespace QelSDK
