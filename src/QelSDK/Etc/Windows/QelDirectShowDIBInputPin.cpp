/*
 * Creates the renderer's allocator, offers it to the upstream filter and records whether it was
 * accepted. The constructor's reference keeps the allocator alive for the pin's lifetime,
 * independently of the references GetAllocator adds.
 */
#include "QelSDK/Etc/Windows/QelDirectShowDIBInputPin.h"

#include <new>

#include "QelSDK/Etc/Windows/QelDirectShowDIBAllocator.h"

namespace QelSDK {

CDirectShowDIBInputPin::CDirectShowDIBInputPin(platform::CBaseVideoRenderer* renderer,
                                               platform::HRESULT* result)
    : platform::CRendererInputPin(renderer, result, u"Input") {
    platform::HRESULT hr = platform::S_OK;
    ownAllocator_ = new (std::nothrow) CDirectShowDIBAllocator(&hr);
    if (ownAllocator_ && platform::Failed(hr)) {
        // No reference has been counted yet, so the object is deleted directly instead of
        // released.
        delete ownAllocator_;
        ownAllocator_ = nullptr;
    }
    if (ownAllocator_)
        ownAllocator_->AddRef();
    else if (result)
        *result = platform::E_OUTOFMEMORY;
}

CDirectShowDIBInputPin::~CDirectShowDIBInputPin() {
    if (ownAllocator_) ownAllocator_->Release();
}

platform::HRESULT CDirectShowDIBInputPin::GetAllocator(platform::IMemAllocator** allocator) {
    if (!allocator) return platform::E_POINTER;
    lock_.Lock();
    if (!allocator_ && ownAllocator_) {
        // The pin's current allocator takes a reference of its own, besides the constructor's and
        // the caller's.
        allocator_ = ownAllocator_;
        allocator_->AddRef();
    }
    *allocator = allocator_;
    if (allocator_) allocator_->AddRef();
    lock_.Unlock();
    return *allocator ? platform::S_OK : platform::VFW_E_NO_ALLOCATOR;
}

platform::HRESULT CDirectShowDIBInputPin::NotifyAllocator(platform::IMemAllocator* allocator,
                                                          platform::BOOL readOnly) {
    platform::HRESULT hr = platform::CRendererInputPin::NotifyAllocator(allocator, readOnly);
    if (platform::Failed(hr)) return hr;
    // Compared only after the base has accepted the allocator, so a refused one leaves the earlier
    // answer standing.
    ownAllocatorChosen_ = allocator == ownAllocator_;
    return hr;
}

}  // namespace QelSDK
