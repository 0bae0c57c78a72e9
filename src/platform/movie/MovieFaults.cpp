/*
 * Holds one hook for the whole process, guarded by a mutex.
 */
#include "platform/movie/MovieFaults.h"

#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
MovieFaultHook g_hook;

}  // namespace

void SetMovieFaultHook(MovieFaultHook hook) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_hook = std::move(hook);
}

bool MovieAllocationRefused(MovieAllocation site) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Runs under the lock, so the hook must not call either function here.
    return g_hook && g_hook(site);
}

}  // namespace platform
