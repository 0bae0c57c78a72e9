/*
 * Keeps a video renderer's running state, end-of-stream flag and name behind one mutex, and its
 * pin's agreed type and allocator behind a second, recursive lock. The pin asks the filter about
 * an offered type, records the connection only if the filter agrees, and then hands each sample
 * on. A sample is drawn inside the call that delivers it, and only while the filter runs. The
 * pin's reference calls go to the filter, so both share one count and one lifetime.
 */
#include "platform/movie/MovieRenderer.h"

#include <mutex>

#include "platform/movie/MovieFaults.h"

namespace platform {
namespace {

// Scope guard for the pin's lock: the early returns below all unlock through it. Since the lock is
// recursive, a renderer asked about a type under it can still query the pin on the same thread.
class Hold {
public:
    explicit Hold(RecursiveLock& lock) : lock_(lock) { lock_.Lock(); }
    ~Hold() { lock_.Unlock(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    RecursiveLock& lock_;
};

}  // namespace

// What the renderer keeps of the graph: its state and name there.
struct CBaseVideoRenderer::State {
    mutable std::mutex mutex;
    FILTER_STATE state = FILTER_STATE::State_Stopped;
    bool endOfStream = false;
    std::u16string name;
};

// When the state cannot be had, state_ is null, which is why the methods that use it test it
// first.
CBaseVideoRenderer::CBaseVideoRenderer(const GUID& classId, const char*, IUnknown* outer,
                                       HRESULT* result)
    : state_(NewBaseState<State>(MovieAllocation::Renderer, outer, result)), classId_(classId) {}

CBaseVideoRenderer::~CBaseVideoRenderer() { delete state_; }

// The graph pointer is not kept. A null graph, meaning removal, clears the name, as does a null
// name.
HRESULT CBaseVideoRenderer::JoinFilterGraph(IGraphBuilder* graph, const char16_t* name) {
    if (!state_) return E_OUTOFMEMORY;
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->name = graph && name ? name : u"";
    return S_OK;
}

HRESULT CBaseVideoRenderer::Run() {
    if (!state_) return E_OUTOFMEMORY;
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->state = FILTER_STATE::State_Running;
    // A new run expects samples again, so the mark left by the previous run's end is cleared. Stop
    // leaves it alone.
    state_->endOfStream = false;
    return S_OK;
}

HRESULT CBaseVideoRenderer::Stop() {
    if (!state_) return E_OUTOFMEMORY;
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->state = FILTER_STATE::State_Stopped;
    return S_OK;
}

FILTER_STATE CBaseVideoRenderer::GetState() const {
    if (!state_) return FILTER_STATE::State_Stopped;
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->state;
}

// Answers a copy made under the mutex, so a later JoinFilterGraph cannot change the string while
// the caller reads it.
std::u16string CBaseVideoRenderer::GetFilterName() const {
    if (!state_) return {};
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->name;
}

HRESULT CBaseVideoRenderer::SetMediaType(const CMediaType*) { return S_OK; }

HRESULT CBaseVideoRenderer::Receive(IMediaSample* sample) {
    if (!sample) return E_POINTER;
    // GetState gives up the mutex before the drawing starts, so a slow DoRenderSample does not
    // block Run, Stop or GetState on the main thread. A Stop made meanwhile takes effect from the
    // next sample.
    if (GetState() != FILTER_STATE::State_Running) return VFW_E_WRONG_STATE;
    return DoRenderSample(sample);
}

HRESULT CBaseVideoRenderer::EndOfStream() {
    if (!state_) return E_OUTOFMEMORY;
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->state != FILTER_STATE::State_Running) return VFW_E_WRONG_STATE;
    state_->endOfStream = true;
    return S_OK;
}

bool CBaseVideoRenderer::IsEndOfStream() const {
    if (!state_) return false;
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->endOfStream;
}

// The renderer is held as a bare pointer: a counted one would keep the filter that owns this pin
// alive for ever.
CRendererInputPin::CRendererInputPin(CBaseVideoRenderer* renderer, HRESULT* result,
                                     const char16_t* name)
    : renderer_(renderer), name_(name ? name : u"") {
    if (result && !renderer) *result = E_POINTER;
}

CRendererInputPin::~CRendererInputPin() {
    if (allocator_) allocator_->Release();
}

ULONG CRendererInputPin::AddRef() { return renderer_->AddRef(); }

ULONG CRendererInputPin::Release() { return renderer_->Release(); }

HRESULT CRendererInputPin::ReceiveConnection(IPin*, const AM_MEDIA_TYPE* type) {
    if (!type) return E_POINTER;
    Hold hold(lock_);
    if (connected_) return VFW_E_ALREADY_CONNECTED;
    CMediaType offered(*type);
    if (Failed(renderer_->CheckMediaType(&offered))) return VFW_E_TYPE_NOT_ACCEPTED;
    HRESULT hr = renderer_->SetMediaType(&offered);
    if (Failed(hr)) return hr;
    // Stored only after both renderer calls succeeded, so a refusal leaves the pin unconnected and
    // open to another offer.
    type_ = offered;
    connected_ = true;
    return S_OK;
}

// Disconnecting twice is harmless and gives S_FALSE. The allocator is kept until another is
// notified or the pin is destroyed.
HRESULT CRendererInputPin::Disconnect() {
    Hold hold(lock_);
    if (!connected_) return S_FALSE;
    connected_ = false;
    type_ = CMediaType();
    return S_OK;
}

HRESULT CRendererInputPin::GetAllocator(IMemAllocator** allocator) {
    if (!allocator) return E_POINTER;
    Hold hold(lock_);
    *allocator = allocator_;
    if (!allocator_) return VFW_E_NO_ALLOCATOR;
    allocator_->AddRef();
    return S_OK;
}

HRESULT CRendererInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
    if (!allocator) return E_POINTER;
    Hold hold(lock_);
    // The new reference is taken before the old one is released; when the same allocator is
    // notified again, its count never touches zero in between.
    allocator->AddRef();
    if (allocator_) allocator_->Release();
    allocator_ = allocator;
    readOnly_ = readOnly;
    return S_OK;
}

HRESULT CRendererInputPin::Receive(IMediaSample* sample) { return renderer_->Receive(sample); }

HRESULT CRendererInputPin::EndOfStream() { return renderer_->EndOfStream(); }

bool CRendererInputPin::IsConnected() const {
    Hold hold(lock_);
    return connected_;
}

CMediaType CRendererInputPin::CurrentMediaType() const {
    Hold hold(lock_);
    return type_;
}

}  // namespace platform
