// The filter graph: the filters added to it, the movie it rendered (a
// source with its streaming thread), its event queue and sound level. Its
// control, event, seeking and audio interfaces are small objects made when
// asked for, each holding a reference to the graph.
#include <memory>
#include <string>
#include <vector>

#include "platform/movie/MovieAllocator.h"
#include "platform/movie/MovieFaults.h"
#include "platform/movie/MovieInterfaces.h"
#include "platform/movie/MovieStreamer.h"
#include "platform/text/WideText.h"

namespace platform {
namespace {

constexpr LONG kMinVolume = -10000;
constexpr LONG kMaxVolume = 0;
// The graph asks for one buffer; a renderer's allocator may give more.
constexpr LONG kRequestedBuffers = 1;
// Buffers of the graph's own allocator, when the renderer offers none.
constexpr LONG kOwnBuffers = 2;

// Entries are held by pointer, so the name's characters, which the filter was given by address,
// stay put when the list grows.
struct FilterEntry {
    IBaseFilter* filter;
    std::u16string name;
};

// A video type of the movie's size: the decoder's own pictures (named by
// their four-character code), or bottom-up 24-bit bitmaps.
CMediaType VideoType(const MovieSource& source, const GUID& subtype, std::uint32_t compression,
                     int bitCount, LONG imageBytes) {
    VIDEOINFOHEADER format{};
    format.rcSource = RECT{0, 0, source.Width(), source.Height()};
    format.rcTarget = format.rcSource;
    format.AvgTimePerFrame = source.FrameDuration();
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = source.Width();
    // A positive height marks the rows as stored bottom-up.
    format.bmiHeader.biHeight = source.Height();
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = static_cast<std::uint16_t>(bitCount);
    format.bmiHeader.biCompression = compression;
    format.bmiHeader.biSizeImage = static_cast<DWORD>(imageBytes);

    AM_MEDIA_TYPE type{};
    type.majortype = MEDIATYPE_Video;
    type.subtype = subtype;
    // The decoder's own format is offered with 0 bytes, which marks its samples as varying in
    // size.
    type.bFixedSizeSamples = imageBytes > 0;
    type.lSampleSize = static_cast<ULONG>(imageBytes);
    type.formattype = FORMAT_VideoInfo;
    type.cbFormat = sizeof(format);
    type.pbFormat = reinterpret_cast<std::uint8_t*>(&format);
    return CMediaType(type);
}

// The allocator for a connected pin: the pin's own when it offers one
// that gives buffers big enough, else one of the graph's.
IMemAllocator* AgreeAllocator(IPin* pin, LONG imageBytes) {
    // One buffer of a whole picture, with no alignment beyond a byte and no prefix.
    ALLOCATOR_PROPERTIES request{kRequestedBuffers, imageBytes, 1, 0};
    ALLOCATOR_PROPERTIES actual{};
    IMemAllocator* allocator = nullptr;
    if (!Failed(pin->GetAllocator(&allocator)) && allocator) {
        // The allocator may change what was asked for and still succeed, so the properties it
        // settled on are checked too. One that offers buffers smaller than a picture is passed
        // over.
        if (!Failed(allocator->SetProperties(&request, &actual)) && actual.cBuffers >= 1 &&
            actual.cbBuffer >= imageBytes)
            return allocator;
        allocator->Release();
    }
    HRESULT hr = S_OK;
    auto* own = new (std::nothrow) CMemAllocator(nullptr, nullptr, &hr);
    if (!own) return nullptr;
    // The object has no references yet, so it is deleted here; once AddRef has run, Release does
    // that. The first reference goes to the caller, just as with the pin's own allocator.
    if (Failed(hr)) {
        delete own;
        return nullptr;
    }
    own->AddRef();
    request.cBuffers = kOwnBuffers;
    if (Failed(own->SetProperties(&request, &actual))) {
        own->Release();
        return nullptr;
    }
    return own;
}

// Ties the filters, the streamer and the event queue together. Its own fields have no lock, so
// calls that change them must not overlap; the event queue has a lock of its own.
class FilterGraph final : public RefCounted<IGraphBuilder> {
public:
    ~FilterGraph() override {
        // The thread goes before the filters it delivers to.
        streamer_.reset();
        // Each filter is stopped and told to leave the graph before its reference is dropped. The
        // entry goes last because it holds the name the filter was given.
        for (FilterEntry* entry : filters_) {
            entry->filter->Stop();
            entry->filter->JoinFilterGraph(nullptr, nullptr);
            entry->filter->Release();
            delete entry;
        }
    }

    // The graph takes its own reference and keeps it until it is destroyed. A null name becomes an
    // empty one, and when the entry cannot be made the filter is left untouched.
    HRESULT AddFilter(IBaseFilter* filter, const char16_t* name) override {
        if (!filter) return E_POINTER;
        FilterEntry* entry = NewMovieObject<FilterEntry>(MovieAllocation::FilterEntry);
        if (!entry) return E_OUTOFMEMORY;
        entry->filter = filter;
        entry->name = name ? name : u"";
        filters_.push_back(entry);
        filter->AddRef();
        filter->JoinFilterGraph(this, entry->name.c_str());
        return S_OK;
    }

    HRESULT RenderFile(const char16_t* file, const char16_t*) override {
        if (!file) return E_POINTER;
        if (rendered_) return VFW_E_WRONG_STATE;
        // Set before anything can fail, so a graph gets a single attempt: after a file that was
        // not found, a second call answers VFW_E_WRONG_STATE.
        rendered_ = true;
        bool complete = false;
        std::string path = WideToCp932(file, &complete);
        // A name that does not convert completely would point to some other file, so it counts as
        // not found.
        if (!complete) return VFW_E_NOT_FOUND;
        auto bytes = OpenMovieFile(path);
        if (!bytes) return VFW_E_NOT_FOUND;
        auto source = MovieSource::Open(std::move(bytes));
        if (!source) return VFW_E_UNKNOWN_FILE_TYPE;

        // Picture and sound are connected independently. Losing one of them makes the result
        // partial, and only losing both, or having neither, is a failure.
        MovieVideoPath video;
        bool partial = false;
        if (source->HasVideo()) {
            video = ConnectVideo(*source);
            partial = !video.pin;
        }
        std::unique_ptr<MovieAudioOutput> audio;
        if (source->HasAudio()) {
            audio = MovieAudioOutput::Open();
            partial = partial || !audio;
        }
        // No reference is lost by returning here, since a path without a pin is empty.
        if (!video.pin && !audio) return VFW_E_CANNOT_RENDER;
        streamer_ =
            std::make_unique<MovieStreamer>(std::move(source), video, std::move(audio), &events_);
        // The level may have been set before there was a movie, so the stored one is handed on
        // now.
        streamer_->SetVolume(volume_);
        return partial ? VFW_S_PARTIAL_RENDER : S_OK;
    }

    HRESULT QueryInterface(IMediaControl** control) override;
    HRESULT QueryInterface(IMediaEventEx** event) override;
    HRESULT QueryInterface(IMediaSeeking** seeking) override;
    HRESULT QueryInterface(IBasicAudio** audio) override;

    // Filters start before the streamer, so they are already running when the first picture
    // reaches them.
    HRESULT Run() {
        // Only Stop clears the flag, so a movie that has reached its end still counts as running,
        // and another Run does nothing until Stop is called.
        if (running_) return S_OK;
        for (FilterEntry* entry : filters_) entry->filter->Run();
        running_ = true;
        if (streamer_)
            streamer_->Run();
        else
            events_.Queue(EC_COMPLETE, S_OK, 0);  // nothing to play: done at once
        return S_OK;
    }

    // The reverse order of Run: the streamer stops delivering before the filters are stopped.
    HRESULT Stop() {
        if (!running_) return S_OK;
        if (streamer_) streamer_->Stop();
        for (FilterEntry* entry : filters_) entry->filter->Stop();
        running_ = false;
        return S_OK;
    }

    MovieEventQueue& Events() { return events_; }

    // Both positions are 0 while no movie is rendered.
    HRESULT GetPositions(LONGLONG* current, LONGLONG* stop) {
        if (!current || !stop) return E_POINTER;
        *current = streamer_ ? streamer_->CurrentPosition() : 0;
        *stop = streamer_ ? streamer_->StopPosition() : 0;
        return S_OK;
    }

    // All checks come before the seek, so a refused call leaves the position as it was. Flags
    // outside the positioning bits are ignored, and a pointer may be null when its flags ask for
    // no positioning.
    HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) {
        const DWORD currentHow = currentFlags & AM_SEEKING_PositioningBitsMask;
        const DWORD stopHow = stopFlags & AM_SEEKING_PositioningBitsMask;
        for (DWORD how : {currentHow, stopHow})
            if (how != AM_SEEKING_NoPositioning && how != AM_SEEKING_AbsolutePositioning)
                return E_INVALIDARG;
        if ((currentHow && !current) || (stopHow && !stop)) return E_POINTER;
        // A movie always plays to its end; only that stop can be set.
        const LONGLONG end = streamer_ ? streamer_->StopPosition() : 0;
        // Without a movie the end is 0, so a stop of 0 is accepted and the current position is
        // ignored.
        if (stopHow && *stop != end) return E_NOTIMPL;
        if (streamer_ && currentHow) streamer_->Seek(*current);
        return S_OK;
    }

    HRESULT PutVolume(LONG volume) {
        // Values out of range are refused, not clamped: 1 and -10001 both fail and leave the old
        // level in force.
        if (volume < kMinVolume || volume > kMaxVolume) return E_INVALIDARG;
        volume_ = volume;
        if (streamer_) streamer_->SetVolume(volume);
        return S_OK;
    }

    LONG Volume() const { return volume_; }

private:
    // Offers the movie's pictures to each added filter's pins, first in the
    // decoder's own format, then as 24-bit bitmaps through the converter,
    // and agrees the allocator with the first pin that takes them. The
    // graph delivers converted pictures only, so a pin that takes the
    // decoder's own format is asked again for the bitmaps.
    MovieVideoPath ConnectVideo(const MovieSource& source) {
        // Bitmap rows are padded to a multiple of four bytes, so a width of 322 takes 968 bytes,
        // not 966. The size of the whole picture includes that padding.
        const std::int64_t stride = DibRowBytes(source.Width(), 24);
        const LONG imageBytes = static_cast<LONG>(stride * source.Height());
        const CMediaType native =
            VideoType(source, FourCCSubtype(source.NativeFourCC()), source.NativeFourCC(), 0, 0);
        const CMediaType bitmap = VideoType(source, MEDIASUBTYPE_RGB24, BI_RGB, 24, imageBytes);
        for (FilterEntry* entry : filters_) {
            for (int i = 0; i < entry->filter->GetPinCount(); ++i) {
                IPin* pin = entry->filter->GetPin(i);
                if (!pin) continue;
                // The outcome of this first offer does not decide anything. A pin that accepts it
                // is disconnected at once, so that it is free to take the bitmap type next.
                if (!Failed(pin->ReceiveConnection(nullptr, &native))) pin->Disconnect();
                if (Failed(pin->ReceiveConnection(nullptr, &bitmap))) continue;
                IMemAllocator* allocator = AgreeAllocator(pin, imageBytes);
                // A pin without a usable allocator is put back as it was found, with the
                // allocator's reference dropped and the connection undone, and the search goes on
                // with the next pin.
                if (!allocator || Failed(pin->NotifyAllocator(allocator, 0))) {
                    if (allocator) allocator->Release();
                    pin->Disconnect();
                    continue;
                }
                // The path leaves with two references, this one to the pin and the one
                // AgreeAllocator gave for the allocator.
                pin->AddRef();
                return MovieVideoPath{pin,
                                      allocator,
                                      source.Width(),
                                      source.Height(),
                                      static_cast<LONG>(stride),
                                      imageBytes};
            }
        }
        // A null pin tells RenderFile that no filter took the pictures.
        return {};
    }

    std::vector<FilterEntry*> filters_;
    MovieEventQueue events_;
    // Must go before events_, which it was given by address. The destructor resets it first, and
    // its place after events_ in this list keeps the same order.
    std::unique_ptr<MovieStreamer> streamer_;
    bool rendered_ = false;
    bool running_ = false;
    LONG volume_ = kMaxVolume;
};

// An interface of the graph, holding a reference to it.
template <class Interface>
class GraphPart : public RefCounted<Interface> {
public:
    // The reference keeps graph_ valid for the whole life of the part, even after the creator has
    // released the graph itself.
    explicit GraphPart(FilterGraph* graph) : graph_(graph) { graph_->AddRef(); }
    // This may be the last reference, in which case releasing a part also destroys the graph and
    // its streamer.
    ~GraphPart() override { graph_->Release(); }

protected:
    FilterGraph* graph_;
};

class MediaControl final : public GraphPart<IMediaControl> {
public:
    using GraphPart::GraphPart;
    HRESULT Run() override { return graph_->Run(); }
    HRESULT Stop() override { return graph_->Stop(); }
};

class MediaEvent final : public GraphPart<IMediaEventEx> {
public:
    using GraphPart::GraphPart;
    // Waits on the calling thread: a negative timeout blocks until an event arrives, while 0
    // returns at once.
    HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs) override {
        return graph_->Events().Get(code, param1, param2, timeoutMs);
    }
    HRESULT FreeEventParams(LONG, LONG_PTR, LONG_PTR) override { return S_OK; }
    HRESULT SetNotifyWindow(WindowHandle window, LONG message, LONG_PTR instanceData) override {
        graph_->Events().SetNotifyWindow(window, message, instanceData);
        return S_OK;
    }
};

class MediaSeeking final : public GraphPart<IMediaSeeking> {
public:
    using GraphPart::GraphPart;
    HRESULT GetPositions(LONGLONG* current, LONGLONG* stop) override {
        return graph_->GetPositions(current, stop);
    }
    HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                         DWORD stopFlags) override {
        return graph_->SetPositions(current, currentFlags, stop, stopFlags);
    }
};

class BasicAudio final : public GraphPart<IBasicAudio> {
public:
    using GraphPart::GraphPart;
    HRESULT put_Volume(LONG volume) override { return graph_->PutVolume(volume); }
    HRESULT get_Volume(LONG* volume) override {
        if (!volume) return E_POINTER;
        *volume = graph_->Volume();
        return S_OK;
    }
};

// Makes a new part on each call, so asking twice for the same interface gives two objects that
// share one graph. On failure the caller's pointer is set to null.
template <class Part, class Interface>
HRESULT MakePart(FilterGraph* graph, MovieAllocation site, Interface** out) {
    if (!out) return E_POINTER;
    *out = NewMovieObject<Part>(site, graph);
    return *out ? S_OK : E_OUTOFMEMORY;
}

// The four queries are defined down here because making a part needs its complete class, while the
// parts themselves call into FilterGraph.
HRESULT FilterGraph::QueryInterface(IMediaControl** control) {
    return MakePart<MediaControl>(this, MovieAllocation::MediaControl, control);
}

HRESULT FilterGraph::QueryInterface(IMediaEventEx** event) {
    return MakePart<MediaEvent>(this, MovieAllocation::MediaEvent, event);
}

HRESULT FilterGraph::QueryInterface(IMediaSeeking** seeking) {
    return MakePart<MediaSeeking>(this, MovieAllocation::MediaSeeking, seeking);
}

HRESULT FilterGraph::QueryInterface(IBasicAudio** audio) {
    return MakePart<BasicAudio>(this, MovieAllocation::BasicAudio, audio);
}

}  // namespace

// When the memory cannot be had, the caller's pointer is null as well as the result a failure.
HRESULT CoCreateFilterGraph(IGraphBuilder** graph) {
    if (!graph) return E_POINTER;
    *graph = NewMovieObject<FilterGraph>(MovieAllocation::FilterGraph);
    return *graph ? S_OK : E_OUTOFMEMORY;
}

}  // namespace platform
