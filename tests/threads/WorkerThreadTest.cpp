/*
 * Starts and stops real threads and checks the result through atomics and elapsed time. A thread
 * body receives a pointer to a stop flag and has to return once that flag is set; Stop requests
 * this and waits for the body to end. The same CWorkerThread can be started again, and its
 * destructor stops it as well. The last test checks a recursive lock against a second thread.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "QelSDK/FrameWork/Windows/QelCriticalSection.h"
#include "QelSDK/FrameWork/Windows/QelWorkerThread.h"
#include "platform/system/Thread.h"

using namespace QelSDK;
using Clock = std::chrono::steady_clock;

namespace {

// Notices the flag only between sleeps, so it may return up to about ms milliseconds after the
// stop request.
unsigned PollEvery(const std::atomic<bool>* stop, int ms) {
    while (!stop->load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return 0;
}

TEST(WorkerThread, StopOnANeverStartedThreadReturnsAtOnce) {
    CWorkerThread t;
    auto start = Clock::now();
    t.Stop();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_FALSE(t.IsRunning());
}

TEST(WorkerThread, ABodyThatReturnsAtOnceClearsTheRunningFlagItself) {
    CWorkerThread t;
    std::atomic<int> runs{0};
    t.SetFunction([&](const std::atomic<bool>*) {
        ++runs;
        return 7u;
    });
    EXPECT_EQ(t.Start(2), 0);
    // Waits at most 200 times 5 ms, about one second, and leaves as soon as the flag clears. Stop
    // is not called yet, so only the thread itself can have cleared it.
    for (int i = 0; i < 200 && t.IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(t.IsRunning());
    auto start = Clock::now();
    t.Stop();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(90));
    EXPECT_EQ(runs.load(), 1);
}

TEST(WorkerThread, StopEndsAPollingBodySoonAfterItsPoll) {
    CWorkerThread t;
    t.SetFunction([](const std::atomic<bool>* stop) { return PollEvery(stop, 10); });
    t.Start(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(t.IsRunning());
    auto start = Clock::now();
    t.Stop();
    auto took = Clock::now() - start;
    EXPECT_FALSE(t.IsRunning());
    // One poll of 10 ms, not a whole 100 ms wait step: the thread's end ends
    // the wait.
    EXPECT_LT(took, std::chrono::milliseconds(95));
}

TEST(WorkerThread, StartOnARunningThreadStopsItFirst) {
    CWorkerThread t;
    std::atomic<int> bodies{0};
    std::atomic<int> live{0};
    std::atomic<int> maxLive{0};
    t.SetFunction([&](const std::atomic<bool>* stop) {
        ++bodies;
        int now = ++live;
        int seen = maxLive.load();
        // Raises the maximum without a lock. When the exchange fails, seen is reloaded with the
        // current value, and the loop ends once it is no smaller than now. Two overlapping bodies
        // would leave 2 here.
        while (now > seen && !maxLive.compare_exchange_weak(seen, now)) {
        }
        PollEvery(stop, 5);
        --live;
        return 0u;
    });
    t.Start(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    t.Start(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The atomics are declared after t and are therefore destroyed before it, so the thread that
    // refers to them must have ended before the scope closes.
    t.Stop();
    EXPECT_EQ(bodies.load(), 2);
    EXPECT_EQ(maxLive.load(), 1);
}

TEST(WorkerThread, PriorityIsSetBeforeTheBodyRuns) {
    CWorkerThread t;
    // This value stays if the body never runs, so the checks below also prove that a Stop directly
    // after Start does not skip the body.
    std::atomic<int> seen{-100};
    t.SetFunction([&](const std::atomic<bool>*) {
        seen = platform::CurrentThreadPriority();
        return 0u;
    });
    t.Start(4);  // lowest: lowering needs no privileges
    t.Stop();
    EXPECT_EQ(seen.load(), platform::THREAD_PRIORITY_LOWEST);

    // The same object started again at normal must not keep the lowest priority of its previous
    // run.
    t.Start(2);
    t.Stop();
    EXPECT_EQ(seen.load(), platform::THREAD_PRIORITY_NORMAL);
}

TEST(WorkerThread, RaisingWithoutPrivilegesFailsQuietly) {
    CWorkerThread t;
    std::atomic<int> seen{-100};
    t.SetFunction([&](const std::atomic<bool>*) {
        seen = platform::CurrentThreadPriority();
        return 0u;
    });
    // Start answers 0 even when the priority cannot be raised; the thread then simply runs at the
    // normal one.
    EXPECT_EQ(t.Start(0), 0);
    t.Stop();
    // Root may raise it; anyone else keeps normal priority. The body ran.
    if (geteuid() == 0)
        EXPECT_EQ(seen.load(), platform::THREAD_PRIORITY_HIGHEST);
    else
        EXPECT_EQ(seen.load(), platform::THREAD_PRIORITY_NORMAL);
}

TEST(WorkerThread, DestroyingARunningThreadStopsIt) {
    // Declared outside the block because it is read after the thread object is gone. The body sets
    // it only after its polling loop, so true means that the destructor waited for the end.
    std::atomic<bool> ended{false};
    {
        CWorkerThread t;
        t.SetFunction([&](const std::atomic<bool>* stop) {
            PollEvery(stop, 5);
            ended = true;
            return 0u;
        });
        t.Start(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended.load());
}

TEST(CriticalSection, ReentersOnOneThreadAndExcludesOthers) {
    CCriticalSection cs;
    cs.Enter();
    cs.Enter();  // recursive
    std::atomic<bool> got{false};
    std::thread other([&] {
        cs.Enter();
        got = true;
        cs.Leave();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(got.load());
    // Undoes only the inner Enter. The lock is still held once, so the other thread must keep
    // waiting until the second Leave.
    cs.Leave();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(got.load());
    cs.Leave();
    other.join();
    EXPECT_TRUE(got.load());
}

}  // namespace
