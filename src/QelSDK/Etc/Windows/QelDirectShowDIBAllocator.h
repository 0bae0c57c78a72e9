#pragma once
// The video renderer's own sample allocator: it gives two buffers more
// than the upstream filter asks for, so that the renderer can keep the
// newest sample while the next ones are filled.

#include "platform/movie/MovieAllocator.h"

namespace QelSDK {

class CDirectShowDIBAllocator : public platform::CMemAllocator {
public:
    explicit CDirectShowDIBAllocator(platform::HRESULT* result);

    platform::HRESULT SetProperties(platform::ALLOCATOR_PROPERTIES* request,
                                    platform::ALLOCATOR_PROPERTIES* actual) override;
};

}  // namespace QelSDK
