#pragma once
// The memory allocator of the movie graph's base classes: a fixed number
// of equal buffers handed out as samples, which come back when their last
// reference is released. Derived allocators may change the properties
// asked for.

#include "platform/movie/MovieInterfaces.h"

namespace platform {

// The largest buffer, and the most buffers, an allocator provides.
inline constexpr LONG kMaxSampleBytes = 64 << 20;
inline constexpr LONG kMaxSampleBuffers = 64;

class CMemAllocator : public RefCounted<IMemAllocator, 0> {
public:
    // Made without references (the creator adds the first). Aggregation is
    // not offered: an outer object fails with CLASS_E_NOAGGREGATION.
    // `result` receives E_OUTOFMEMORY when the allocator's state cannot be
    // had; the object must then be deleted unused.
    CMemAllocator(const char* name, IUnknown* outer, HRESULT* result);
    CMemAllocator(const CMemAllocator&) = delete;
    CMemAllocator& operator=(const CMemAllocator&) = delete;

    // Takes a buffer count from 1 to kMaxSampleBuffers, a size from 1 to
    // kMaxSampleBytes, an alignment that is a power of two and a prefix of
    // at least 0; a count or size of 0 is kept and refused at Commit.
    HRESULT SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override;
    HRESULT GetProperties(ALLOCATOR_PROPERTIES* properties) override;
    HRESULT Commit() override;
    HRESULT Decommit() override;
    HRESULT GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end,
                      DWORD flags) override;
    HRESULT ReleaseBuffer(IMediaSample* sample) override;

    ~CMemAllocator() override;

private:
    struct State;
    State* state_ = nullptr;
};

}  // namespace platform
