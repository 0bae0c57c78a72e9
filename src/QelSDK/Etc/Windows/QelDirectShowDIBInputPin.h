#pragma once
// The video renderer's input pin "Input". It offers its own allocator to
// the upstream filter and remembers whether that filter took it: then the
// renderer may keep the samples themselves instead of copying them.

#include <atomic>

#include "platform/movie/MovieRenderer.h"

namespace QelSDK {

class CDirectShowDIBAllocator;

class CDirectShowDIBInputPin : public platform::CRendererInputPin {
public:
    // Makes the pin's own allocator; `result` receives E_OUTOFMEMORY when
    // it cannot be had.
    CDirectShowDIBInputPin(platform::CBaseVideoRenderer* renderer, platform::HRESULT* result);
    ~CDirectShowDIBInputPin() override;

    // The allocator in use, taking the pin's own when none was chosen yet.
    platform::HRESULT GetAllocator(platform::IMemAllocator** allocator) override;
    platform::HRESULT NotifyAllocator(platform::IMemAllocator* allocator,
                                      platform::BOOL readOnly) override;

    // Whether the upstream filter delivers in the pin's own allocator.
    bool UsesOwnAllocator() const { return ownAllocatorChosen_.load(); }

private:
    CDirectShowDIBAllocator* ownAllocator_ = nullptr;  // with the pin's reference
    std::atomic<bool> ownAllocatorChosen_{false};
};

}  // namespace QelSDK
