#pragma once
// The movie graph as the engine sees it, shaped after DirectShow: a filter
// graph that renders a movie file into the filters added to it, controls
// and seeks it, queues its events and sets its sound level; and the
// interfaces through which a video renderer takes the frames: samples,
// their allocator, the input pin and the filter.
//
// The graph decodes in its own streaming thread. Every operation of the
// graph's interfaces is made on the main thread; a renderer's pin is
// called on the streaming thread.

#include <cstdint>

#include "platform/movie/MovieTypes.h"
#include "platform/Types.h"

namespace platform {

// One buffer of media data from an allocator. Releasing the last
// reference gives the buffer back to its allocator.
class IMediaSample : public IUnknown {
public:
    virtual HRESULT GetPointer(std::uint8_t** buffer) = 0;
    virtual LONG GetSize() = 0;
    // The presentation time of the data, relative to the start of the movie.
    virtual HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) = 0;
    virtual HRESULT SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* end) = 0;
    virtual LONG GetActualDataLength() = 0;
    virtual HRESULT SetActualDataLength(LONG length) = 0;
};

// Hands out samples of one size from a fixed number of buffers.
class IMemAllocator : public IUnknown {
public:
    // Asks for buffers; `actual` receives what the allocator will provide.
    // Refused while committed or while samples are out.
    virtual HRESULT SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) = 0;
    virtual HRESULT GetProperties(ALLOCATOR_PROPERTIES* properties) = 0;
    // Makes the buffers; samples can be had until Decommit.
    virtual HRESULT Commit() = 0;
    // Ends the handing out: every GetBuffer waiting or to come fails with
    // VFW_E_NOT_COMMITTED. The memory goes once the last sample is back.
    virtual HRESULT Decommit() = 0;
    // Waits for a free buffer and answers it as a sample with one reference.
    virtual HRESULT GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end,
                              DWORD flags) = 0;
    // Takes back a sample whose last reference was released.
    virtual HRESULT ReleaseBuffer(IMediaSample* sample) = 0;
};

// An input pin: it agrees a media type with the filter upstream, agrees the
// allocator whose samples it will receive, then receives them.
class IPin : public IUnknown {
public:
    virtual HRESULT ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT Disconnect() = 0;
    // The allocator the pin offers, with a reference for the caller.
    virtual HRESULT GetAllocator(IMemAllocator** allocator) = 0;
    // The allocator the upstream filter chose, whether its own or the pin's.
    virtual HRESULT NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) = 0;
    virtual HRESULT Receive(IMediaSample* sample) = 0;
    virtual HRESULT EndOfStream() = 0;
};

class IGraphBuilder;

enum class FILTER_STATE { State_Stopped, State_Running };

// A filter as the graph sees it.
class IBaseFilter : public IUnknown {
public:
    virtual int GetPinCount() = 0;
    // The pin without a reference of its own (the pin lives as long as its
    // filter); null past the last.
    virtual IPin* GetPin(int index) = 0;
    // Tells the filter the graph it was added to (null when removed) and
    // its name there. The graph holds a reference to the filter; the filter
    // holds none to the graph.
    virtual HRESULT JoinFilterGraph(IGraphBuilder* graph, const char16_t* name) = 0;
    virtual HRESULT Run() = 0;
    virtual HRESULT Stop() = 0;
};

class IMediaControl;
class IMediaEventEx;
class IMediaSeeking;
class IBasicAudio;

// The filter graph. Releasing its last reference (the graph's own and the
// one each of its other interfaces holds) stops it: the streaming thread is
// woken and joined and the renderers' allocators decommitted before the
// filters are released.
class IGraphBuilder : public IUnknown {
public:
    virtual HRESULT AddFilter(IBaseFilter* filter, const char16_t* name) = 0;
    // Opens a movie file by game path (UTF-16, turned into the engine's
    // CP932 path) and connects its video to an added renderer and its sound
    // to the audio output. A file that cannot be rendered leaves a graph
    // that ends at once when run.
    virtual HRESULT RenderFile(const char16_t* file, const char16_t* playList) = 0;

    // The graph's other interfaces, each with a reference for the caller.
    virtual HRESULT QueryInterface(IMediaControl** control) = 0;
    virtual HRESULT QueryInterface(IMediaEventEx** event) = 0;
    virtual HRESULT QueryInterface(IMediaSeeking** seeking) = 0;
    virtual HRESULT QueryInterface(IBasicAudio** audio) = 0;
};

class IMediaControl : public IUnknown {
public:
    // Plays from the current position.
    virtual HRESULT Run() = 0;
    // Stops, keeping the position.
    virtual HRESULT Stop() = 0;
};

class IMediaEventEx : public IUnknown {
public:
    // The next event; E_ABORT when none comes within `timeoutMs` (0: none
    // is queued now).
    virtual HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs) = 0;
    virtual HRESULT FreeEventParams(LONG code, LONG_PTR param1, LONG_PTR param2) = 0;
    // Every event queued from now on posts `message` (wParam 0, lParam
    // `instanceData`) to the window; window 0 posts nothing.
    virtual HRESULT SetNotifyWindow(WindowHandle window, LONG message, LONG_PTR instanceData) = 0;
};

class IMediaSeeking : public IUnknown {
public:
    // The current and the stop position. A movie plays to its end, so the
    // stop position is the movie's length.
    virtual HRESULT GetPositions(LONGLONG* current, LONGLONG* stop) = 0;
    // Each position is set when its flags ask for absolute positioning;
    // setting the current position restarts the movie at the key frame at
    // or before it. A stop position other than the end gives E_NOTIMPL.
    virtual HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                 DWORD stopFlags) = 0;
};

// The movie's sound level in hundredths of a decibel, -10000 to 0.
class IBasicAudio : public IUnknown {
public:
    virtual HRESULT put_Volume(LONG volume) = 0;
    virtual HRESULT get_Volume(LONG* volume) = 0;
};

// Makes an empty filter graph (the in-process filter graph class).
HRESULT CoCreateFilterGraph(IGraphBuilder** graph);

}  // namespace platform
