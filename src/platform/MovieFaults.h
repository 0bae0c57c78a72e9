#pragma once
// The allocations of the movie graph whose failure its callers must
// survive. A test installs a hook that makes chosen ones fail, as if the
// memory were exhausted, so that the callers' error paths run.

#include <functional>
#include <new>
#include <utility>

namespace platform {

enum class MovieAllocation {
    FilterGraph,   // the graph object
    Renderer,      // a video renderer's own state
    Allocator,     // a sample allocator's own state
    FilterEntry,   // the graph's record of an added filter
    MediaControl,  // the graph's interfaces, made when asked for
    MediaEvent,
    MediaSeeking,
    BasicAudio,
};

// Answers true for an allocation that is to fail. An empty function
// removes the hook.
using MovieFaultHook = std::function<bool(MovieAllocation)>;
void SetMovieFaultHook(MovieFaultHook hook);

// Whether the hook makes the allocation at `site` fail.
bool MovieAllocationRefused(MovieAllocation site);

// Makes an object of the graph; null when the memory cannot be had.
template <class T, class... Args>
T* NewMovieObject(MovieAllocation site, Args&&... args) {
    if (MovieAllocationRefused(site)) return nullptr;
    return new (std::nothrow) T(std::forward<Args>(args)...);
}

}  // namespace platform
