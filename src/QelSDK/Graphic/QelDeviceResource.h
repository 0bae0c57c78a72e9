#pragma once
// Every object holding memory of the video device is a device resource: it
// is kept in a process-wide registry for its whole life so that a
// screen-mode change can tell all of them that the device is about to be
// reset (OnLostDevice) and that it has been (OnResetDevice). The device is
// never polled for loss; these two broadcasts are the only loss handling.
//
// A broadcast reaches only whole objects: a concrete resource calls
// EnterDeviceResource as the last step of its constructor and
// LeaveDeviceResource as the first step of its destructor, so no callback
// runs on an object that is half built or half destroyed. An object that
// never enters is skipped. The callbacks must not make or destroy device
// resources (the registry is being walked under its lock).

#include <cstddef>

namespace QelSDK {

class IDeviceResource {
public:
    // Takes a place in the registry (not yet reached by broadcasts).
    IDeviceResource();
    // The copy registers itself; nothing is copied.
    IDeviceResource(const IDeviceResource& other);
    IDeviceResource& operator=(const IDeviceResource&) { return *this; }
    // Leaves the registry.
    virtual ~IDeviceResource();

    // The device is about to be reset: drop what does not survive it.
    virtual void OnLostDevice() = 0;
    // The device was reset: re-create what was dropped; 0 for success.
    virtual int OnResetDevice() = 0;
    // Drops the device memory the object holds.
    virtual void Release() = 0;

protected:
    // The object is whole: broadcasts reach it from now on.
    void EnterDeviceResource();
    // Broadcasts no longer reach it (idempotent).
    void LeaveDeviceResource();
};

// Called only by the screen-mode change; each holds the registry lock and
// visits the whole resources in address order.
void BroadcastLostDevice();
// The answers are ignored.
void BroadcastResetDevice();

// The number of registered objects and of those broadcasts reach, for
// checks.
std::size_t GetDeviceResourceCount();
std::size_t GetActiveDeviceResourceCount();

}  // namespace QelSDK
