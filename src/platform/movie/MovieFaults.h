#pragma once
// The allocations of the movie graph whose failure its callers must
// survive. A test installs a hook that makes chosen ones fail, as if the
// memory were exhausted, so that the callers' error paths run.

#include <functional>
#include <new>
#include <utility>

#include "platform/ComBase.h"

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
    SampleBuffers,  // the picture buffers an allocator makes when committed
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

// The own state of a base-class object, made in its constructor. Null,
// with `result` set, when an outer object asks for aggregation (not
// offered: CLASS_E_NOAGGREGATION) or the memory cannot be had
// (E_OUTOFMEMORY); else `result` is set to S_OK.
template <class State>
State* NewBaseState(MovieAllocation site, IUnknown* outer, HRESULT* result) {
    State* state = outer ? nullptr : NewMovieObject<State>(site);
    if (result) *result = outer ? CLASS_E_NOAGGREGATION : state ? S_OK : E_OUTOFMEMORY;
    return state;
}

}  // namespace platform
