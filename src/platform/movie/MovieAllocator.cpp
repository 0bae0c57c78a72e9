/*
 * Hands out a fixed pool of media buffers as reference-counted samples and takes them back for
 * reuse. The properties are set first, Commit builds the pool, and GetBuffer waits for a free
 * sample; a sample's last Release puts it back on the free list and wakes the waiters. Decommit
 * ends the waiting, but the memory stays until the last sample is back. One mutex guards the
 * properties, the lists and the outstanding count, while each sample also holds a reference that
 * keeps its allocator alive.
 */
#include "platform/movie/MovieAllocator.h"

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/movie/MovieFaults.h"

namespace platform {
namespace {

// One buffer as a sample. It belongs to its allocator; handing it out adds
// a reference to the allocator, which the sample gives up when its own
// last reference goes and it returns to the free list.
class MediaSample final : public IMediaSample {
public:
    MediaSample(IMemAllocator* owner, std::uint8_t* buffer, LONG size)
        : owner_(owner), buffer_(buffer), size_(size) {}

    // Readies the sample to be handed out with one reference.
    void HandOut() {
        // Length and time are reset so that nothing of the previous use shows; the buffer's bytes
        // are left as they were.
        length_ = size_;
        timeSet_ = false;
        refs_ = 1;
        owner_->AddRef();
    }

    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        // The count is atomic, so just one of several releasing threads sees 0 and returns the
        // sample.
        ULONG left = --refs_;
        if (left == 0) {
            // The owner is copied out because the sample may be gone after ReleaseBuffer. The
            // allocator's reference is dropped last, since that may destroy the allocator along
            // with its pool.
            IMemAllocator* owner = owner_;
            owner->ReleaseBuffer(this);  // may delete this sample
            owner->Release();
        }
        return left;
    }

    HRESULT GetPointer(std::uint8_t** buffer) override {
        if (!buffer) return E_POINTER;
        *buffer = buffer_;
        return S_OK;
    }
    LONG GetSize() override { return size_; }
    HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override {
        if (!start || !end) return E_POINTER;
        if (!timeSet_) return VFW_E_SAMPLE_TIME_NOT_SET;
        *start = start_;
        *end = end_;
        return S_OK;
    }
    HRESULT SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* end) override {
        // Leaving out either time clears both, and GetTime then answers that none is set.
        timeSet_ = start && end;
        if (timeSet_) {
            start_ = *start;
            end_ = *end;
        }
        return S_OK;
    }
    LONG GetActualDataLength() override { return length_; }
    HRESULT SetActualDataLength(LONG length) override {
        if (length < 0 || length > size_) return E_INVALIDARG;
        length_ = length;
        return S_OK;
    }

    ~MediaSample() override = default;

private:
    IMemAllocator* owner_;
    std::uint8_t* buffer_;
    LONG size_;
    LONG length_ = 0;
    bool timeSet_ = false;
    REFERENCE_TIME start_ = 0;
    REFERENCE_TIME end_ = 0;
    std::atomic<ULONG> refs_{0};
};

// A power of two shares no bit with the number below it: 8 & 7 is 0, but 12 & 11 is 8. Zero and
// negative values are refused.
bool IsPowerOfTwo(LONG v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

struct CMemAllocator::State {
    std::mutex mutex;
    std::condition_variable returned;
    ALLOCATOR_PROPERTIES properties{};
    bool committed = false;
    // Buffers and their samples, kept until no sample is out after a
    // decommit.
    std::vector<std::unique_ptr<std::uint8_t[]>> memory;
    std::vector<std::unique_ptr<MediaSample>> samples;
    std::vector<MediaSample*> free;
    int outstanding = 0;

    // The caller holds the mutex. Samples still out point into this memory, so it is freed only
    // once the pool is decommitted and none is outstanding.
    void FreeMemoryIfIdle() {
        if (committed || outstanding > 0) return;
        free.clear();
        samples.clear();
        memory.clear();
    }
};

CMemAllocator::CMemAllocator(const char*, IUnknown* outer, HRESULT* result)
    : state_(NewBaseState<State>(MovieAllocation::Allocator, outer, result)) {}

CMemAllocator::~CMemAllocator() { delete state_; }

HRESULT CMemAllocator::SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) {
    if (!request || !actual) return E_POINTER;
    if (!state_) return E_OUTOFMEMORY;
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->committed) return VFW_E_ALREADY_COMMITTED;
    // Samples can be out after a decommit, and a later Commit may reuse their pool, so the
    // properties must go on describing it.
    if (state_->outstanding > 0) return VFW_E_BUFFERS_OUTSTANDING;
    if (!IsPowerOfTwo(request->cbAlign)) return VFW_E_BADALIGN;
    // Zero buffers or zero bytes pass here, but Commit then answers VFW_E_SIZENOTSET.
    if (request->cBuffers < 0 || request->cBuffers > kMaxSampleBuffers || request->cbBuffer < 0 ||
        request->cbBuffer > kMaxSampleBytes || request->cbPrefix < 0 ||
        request->cbPrefix > kMaxSampleBytes)
        return E_INVALIDARG;
    state_->properties = *request;
    *actual = *request;
    return S_OK;
}

HRESULT CMemAllocator::GetProperties(ALLOCATOR_PROPERTIES* properties) {
    if (!properties) return E_POINTER;
    if (!state_) return E_OUTOFMEMORY;
    std::lock_guard<std::mutex> lock(state_->mutex);
    *properties = state_->properties;
    return S_OK;
}

HRESULT CMemAllocator::Commit() {
    if (!state_) return E_OUTOFMEMORY;
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->committed) return S_OK;
    const ALLOCATOR_PROPERTIES& p = state_->properties;
    if (p.cBuffers <= 0 || p.cbBuffer <= 0) return VFW_E_SIZENOTSET;
    // Samples still out from before keep their memory; new buffers are made
    // only when the last ones were freed.
    if (state_->samples.empty()) {
        if (MovieAllocationRefused(MovieAllocation::SampleBuffers)) return E_OUTOFMEMORY;
        // Aligning moves the start by at most cbAlign - 1 bytes, so the extra cbAlign leaves room
        // for the whole buffer.
        const std::size_t bytes = static_cast<std::size_t>(p.cbPrefix) + p.cbBuffer + p.cbAlign;
        for (LONG i = 0; i < p.cBuffers; ++i) {
            // A failed block gives back the ones already made, so the pool is either complete or
            // empty.
            std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[bytes]);
            if (!block) {
                state_->samples.clear();
                state_->memory.clear();
                return E_OUTOFMEMORY;
            }
            std::memset(block.get(), 0, bytes);
            auto address = reinterpret_cast<std::uintptr_t>(block.get()) + p.cbPrefix;
            // Rounds up to the alignment: block 0x1004 with prefix 8 gives 0x100C, which becomes
            // 0x1010 for alignment 16. At least cbPrefix bytes remain in front of the sample's
            // pointer.
            address = (address + p.cbAlign - 1) & ~static_cast<std::uintptr_t>(p.cbAlign - 1);
            auto sample = std::make_unique<MediaSample>(
                this, reinterpret_cast<std::uint8_t*>(address), p.cbBuffer);
            state_->memory.push_back(std::move(block));
            state_->samples.push_back(std::move(sample));
        }
        state_->free.clear();
        for (auto& sample : state_->samples) state_->free.push_back(sample.get());
    }
    state_->committed = true;
    return S_OK;
}

HRESULT CMemAllocator::Decommit() {
    if (!state_) return E_OUTOFMEMORY;
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->committed = false;
    // Threads waiting in GetBuffer wake, find the pool decommitted and answer VFW_E_NOT_COMMITTED.
    state_->returned.notify_all();
    state_->FreeMemoryIfIdle();
    return S_OK;
}

HRESULT CMemAllocator::GetBuffer(IMediaSample** sample, REFERENCE_TIME*, REFERENCE_TIME*, DWORD) {
    if (!sample) return E_POINTER;
    *sample = nullptr;
    if (!state_) return E_OUTOFMEMORY;
    std::unique_lock<std::mutex> lock(state_->mutex);
    // Blocks without a time limit while the pool is committed and empty; the flags and times
    // passed in are ignored.
    state_->returned.wait(lock, [this] { return !state_->committed || !state_->free.empty(); });
    if (!state_->committed) return VFW_E_NOT_COMMITTED;
    // Takes the sample returned most recently.
    MediaSample* s = state_->free.back();
    state_->free.pop_back();
    ++state_->outstanding;
    s->HandOut();
    *sample = s;
    return S_OK;
}

HRESULT CMemAllocator::ReleaseBuffer(IMediaSample* sample) {
    if (!sample) return E_POINTER;
    if (!state_) return E_OUTOFMEMORY;
    std::lock_guard<std::mutex> lock(state_->mutex);
    MediaSample* own = nullptr;
    // The pointer is only compared with the pool's own samples, so a foreign one is refused before
    // any count changes.
    for (auto& s : state_->samples)
        if (s.get() == sample) own = s.get();
    if (!own) return E_INVALIDARG;
    state_->free.push_back(own);
    --state_->outstanding;
    state_->returned.notify_all();
    // After a decommit, the last sample to come back frees the pool here, itself included.
    state_->FreeMemoryIfIdle();
    return S_OK;
}

}  // namespace platform
