/*
 * Keeps one process-wide map of device resources and walks it for the two broadcasts. Construction
 * adds an object with its flag false, EnterDeviceResource turns the flag on, LeaveDeviceResource
 * turns it off, and the destructor erases the entry. Every access takes the one registry lock
 * through ScopedEnter, and a broadcast holds it through all its callbacks.
 */
#include "QelSDK/Graphic/QelDeviceResource.h"

#include <map>

#include "QelSDK/FrameWork/Windows/QelCriticalSection.h"

namespace QelSDK {

namespace {

// The registry and its lock live from before the entry function to exit;
// held in a function-local static so that resources of other static
// objects find it built.
struct Registry {
    CCriticalSection lock;
    std::map<IDeviceResource*, bool> resources;  // object -> reached by broadcasts
};

Registry& GetRegistry() {
    // C++ makes the first initialization of a local static thread-safe, so the lock needs no guard
    // of its own while it is being made.
    static Registry* registry = new Registry;  // never destroyed: outlives every resource
    return *registry;
}

class ScopedEnter {
public:
    explicit ScopedEnter(CCriticalSection& lock) : lock_(lock) { lock_.Enter(); }
    ~ScopedEnter() { lock_.Leave(); }
    ScopedEnter(const ScopedEnter&) = delete;
    ScopedEnter& operator=(const ScopedEnter&) = delete;

private:
    CCriticalSection& lock_;
};

void Insert(IDeviceResource* resource) {
    Registry& r = GetRegistry();
    ScopedEnter enter(r.lock);
    // The flag starts false because the derived part is not built yet, and its callbacks cannot be
    // called from here.
    r.resources.emplace(resource, false);
}

}  // namespace

IDeviceResource::IDeviceResource() { Insert(this); }

IDeviceResource::IDeviceResource(const IDeviceResource&) { Insert(this); }

IDeviceResource::~IDeviceResource() {
    Registry& r = GetRegistry();
    ScopedEnter enter(r.lock);
    r.resources.erase(this);
}

void IDeviceResource::EnterDeviceResource() {
    Registry& r = GetRegistry();
    ScopedEnter enter(r.lock);
    auto it = r.resources.find(this);
    if (it != r.resources.end()) it->second = true;
}

void IDeviceResource::LeaveDeviceResource() {
    Registry& r = GetRegistry();
    ScopedEnter enter(r.lock);
    auto it = r.resources.find(this);
    if (it != r.resources.end()) it->second = false;
}

void BroadcastLostDevice() {
    Registry& r = GetRegistry();
    ScopedEnter enter(r.lock);
    // Another thread that makes or destroys a resource waits at the lock until this walk has
    // ended.
    for (auto& [resource, whole] : r.resources)
        if (whole) resource->OnLostDevice();
}

void BroadcastResetDevice() {
    Registry& r = GetRegistry();
    ScopedEnter enter(r.lock);
    for (auto& [resource, whole] : r.resources)
        if (whole) resource->OnResetDevice();
}

std::size_t GetDeviceResourceCount() {
    Registry& r = GetRegistry();
    ScopedEnter enter(r.lock);
    return r.resources.size();
}

std::size_t GetActiveDeviceResourceCount() {
    Registry& r = GetRegistry();
    ScopedEnter enter(r.lock);
    std::size_t n = 0;
    // A bool adds as 0 or 1, so three entries of which two have entered give 2.
    for (auto& entry : r.resources) n += entry.second;
    return n;
}

}  // namespace QelSDK
