#pragma once
// Threads with a start gate (so a priority can be set before the body runs)
// and a recursive lock.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// Windows thread priorities, used as the engine's priority values.
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;

class Thread {
public:
    // Makes a thread that runs `body` once released with Resume (or at once
    // when `suspended` is false). Answers null when no thread can be made.
    static std::unique_ptr<Thread> Create(std::function<unsigned()> body, bool suspended);

    // Joins the thread: the owner destroys a thread only after its body has
    // returned, so this never waits for long.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Sets the thread's scheduling priority (a Windows priority value).
    // Answers false when the system refuses, for example when raising the
    // priority needs privileges the process does not have.
    bool SetPriority(int priority);

    // Releases a suspended thread; nothing for a running one.
    void Resume();

    // Waits up to `milliseconds` for the thread to end; true when it has.
    bool WaitFor(std::uint32_t milliseconds);

    // The exit code the body returned (0 until it has).
    unsigned ExitCode() const;

private:
    struct State;
    explicit Thread(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

// The Windows priority value of the calling thread, from its nice value.
int CurrentThreadPriority();

// A lock that the thread holding it may take again.
class RecursiveLock {
public:
    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

}  // namespace platform
