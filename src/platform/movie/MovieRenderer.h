#pragma once
// The base classes of a video renderer in the movie graph: the filter,
// which renders each sample it receives while running, and its input pin,
// which agrees the media type with the filter and keeps the allocator the
// upstream filter chose. A renderer derives from both, gives the media
// type checks and the drawing of a sample, and owns its pin.

#include <string>

#include "platform/movie/MovieInterfaces.h"
#include "platform/system/Thread.h"

namespace platform {

class CBaseVideoRenderer : public RefCounted<IBaseFilter, 0> {
public:
    // Made without references (the creator adds the first). Aggregation is
    // not offered: an outer object fails with CLASS_E_NOAGGREGATION.
    // `result` receives E_OUTOFMEMORY when the renderer's state cannot be
    // had; the object must then be deleted unused.
    CBaseVideoRenderer(const GUID& classId, const char* name, IUnknown* outer, HRESULT* result);
    CBaseVideoRenderer(const CBaseVideoRenderer&) = delete;
    CBaseVideoRenderer& operator=(const CBaseVideoRenderer&) = delete;
    ~CBaseVideoRenderer() override;

    // One input pin, which the derived renderer answers from GetPin.
    int GetPinCount() override { return 1; }
    HRESULT JoinFilterGraph(IGraphBuilder* graph, const char16_t* name) override;
    HRESULT Run() override;
    HRESULT Stop() override;

    FILTER_STATE GetState() const;
    const GUID& GetClassId() const { return classId_; }
    // The name the graph gave the filter; empty outside a graph.
    std::u16string GetFilterName() const;

    // S_OK when the renderer takes samples of this type.
    virtual HRESULT CheckMediaType(const CMediaType* type) = 0;
    // The type agreed on the pin, after CheckMediaType accepted it.
    virtual HRESULT SetMediaType(const CMediaType* type);
    // Draws one sample, on the streaming thread.
    virtual HRESULT DoRenderSample(IMediaSample* sample) = 0;

    // From the input pin: a sample is rendered at once while the filter
    // runs and refused with VFW_E_WRONG_STATE while it is stopped.
    virtual HRESULT Receive(IMediaSample* sample);
    // From the input pin: no sample follows until the filter is run again.
    virtual HRESULT EndOfStream();
    bool IsEndOfStream() const;

private:
    struct State;
    State* state_ = nullptr;
    GUID classId_;
};

class CRendererInputPin : public IPin {
public:
    // The pin of `renderer`, counting its references with the renderer's.
    CRendererInputPin(CBaseVideoRenderer* renderer, HRESULT* result, const char16_t* name);
    CRendererInputPin(const CRendererInputPin&) = delete;
    CRendererInputPin& operator=(const CRendererInputPin&) = delete;
    // Releases the allocator held.
    ~CRendererInputPin() override;

    ULONG AddRef() override;
    ULONG Release() override;

    // Asks the renderer's CheckMediaType, then its SetMediaType; a refused
    // type fails with VFW_E_TYPE_NOT_ACCEPTED.
    HRESULT ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
    HRESULT Disconnect() override;
    // The allocator notified before, with a reference for the caller;
    // VFW_E_NO_ALLOCATOR when there is none.
    HRESULT GetAllocator(IMemAllocator** allocator) override;
    // Keeps the allocator (with a reference) and the read-only flag.
    HRESULT NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;

    bool IsConnected() const;
    CMediaType CurrentMediaType() const;
    const std::u16string& Name() const { return name_; }

protected:
    // Held while the pin's connection or allocator change.
    mutable RecursiveLock lock_;
    // The allocator in use, with the pin's reference; null before one is
    // chosen.
    IMemAllocator* allocator_ = nullptr;
    BOOL readOnly_ = 0;

private:
    CBaseVideoRenderer* renderer_;
    std::u16string name_;
    CMediaType type_;
    bool connected_ = false;
};

}  // namespace platform
