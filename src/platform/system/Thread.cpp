/*
 * Runs a function on a thread that can start suspended, be waited for with a timeout and have its
 * own nice value. Creator and thread share a State whose mutex guards its flags, id and exit code,
 * and one condition variable announces every change. The thread publishes its id, waits for
 * release, runs the body, then stores the exit code and marks itself ended.
 */
#include "platform/system/Thread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <system_error>
#include <thread>

namespace platform {
namespace {

pid_t CurrentTid() { return static_cast<pid_t>(syscall(SYS_gettid)); }

int NiceOf(pid_t tid) {
    // -1 is a valid nice value, so only errno, cleared first, can show a failure.
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    return errno == 0 ? nice : 0;
}

// Windows priorities step by one; nice values step by five per level so that
// the levels stay apart on Linux's scale of -20 to 19.
int NiceOffset(int priority) { return std::clamp(-priority * 5, -39, 39); }

}  // namespace

struct Thread::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    bool ended = false;
    pid_t tid = 0;
    int baseNice = 0;
    unsigned exitCode = 0;
    std::function<unsigned()> body;
    std::thread thread;
};

Thread::Thread(std::shared_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<Thread> Thread::Create(std::function<unsigned()> body, bool suspended) {
    auto state = std::make_shared<State>();
    state->body = std::move(body);
    state->released = !suspended;
    state->baseNice = NiceOf(CurrentTid());
    try {
        // The thread holds a plain pointer to the state, which stays valid because the destructor
        // joins before letting the state go.
        state->thread = std::thread([s = state.get()] {
            {
                std::unique_lock<std::mutex> lock(s->mutex);
                s->tid = CurrentTid();
                s->changed.notify_all();
                // Waiting gives up the mutex, so Create can read the id. The flag is tested first,
                // so a Resume that came earlier is not lost.
                s->changed.wait(lock, [s] { return s->released; });
            }
            // The body runs without the mutex, so other threads can call SetPriority or WaitFor
            // meanwhile.
            unsigned code = s->body ? s->body() : 0;
            std::lock_guard<std::mutex> lock(s->mutex);
            s->exitCode = code;
            s->ended = true;
            s->changed.notify_all();
        });
    } catch (const std::system_error&) {
        return nullptr;
    }
    // Wait until the thread knows its id, so SetPriority can reach it.
    std::unique_lock<std::mutex> lock(state->mutex);
    state->changed.wait(lock, [&] { return state->tid != 0; });
    lock.unlock();
    return std::unique_ptr<Thread>(new Thread(std::move(state)));
}

Thread::~Thread() {
    // A thread still suspended would never end, and the join would block forever.
    Resume();
    if (state_->thread.joinable()) state_->thread.join();
}

bool Thread::SetPriority(int priority) {
    pid_t tid;
    int base;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // The kernel may reuse the id of an ended thread, so it is refused.
        if (state_->ended) return false;
        tid = state_->tid;
        base = state_->baseNice;
    }
    // With base 0, priority 1 gives nice -5, and priority 15 gives -39, clamped to -20. On Linux a
    // thread id here changes that thread alone; lowering nice may need a privilege, and a refusal
    // gives false.
    int nice = std::clamp(base + NiceOffset(priority), -20, 19);
    return setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) == 0;
}

void Thread::Resume() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
}

bool Thread::WaitFor(std::uint32_t milliseconds) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    // The answer is the flag itself: true at once for an ended thread, and a timeout of 0 just
    // polls.
    return state_->changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                    [this] { return state_->ended; });
}

unsigned Thread::ExitCode() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Still 0 while the body runs, so wait for the end before relying on it.
    return state_->exitCode;
}

int CurrentThreadPriority() {
    int nice = NiceOf(CurrentTid());
    // Relative to the process's main thread, whose nice is the base.
    int base = NiceOf(getpid());
    // Undoes the five-per-level scale: a nice 10 below the main thread's gives 2, and a difference
    // under 5 gives 0.
    int offset = nice - base;
    return -offset / 5;
}

}  // namespace platform
