/*
 * Raises the requested buffer count and leaves the rest of the negotiation to the base allocator.
 */
#include "QelSDK/Etc/Windows/QelDirectShowDIBAllocator.h"

#include <limits>

namespace QelSDK {

namespace {
constexpr platform::LONG kExtraBuffers = 2;
}  // namespace

CDirectShowDIBAllocator::CDirectShowDIBAllocator(platform::HRESULT* result)
    : platform::CMemAllocator(nullptr, nullptr, result) {}

platform::HRESULT CDirectShowDIBAllocator::SetProperties(platform::ALLOCATOR_PROPERTIES* request,
                                                         platform::ALLOCATOR_PROPERTIES* actual) {
    if (!request) return platform::E_POINTER;
    // Works on a copy, so the caller's request keeps its own count.
    platform::ALLOCATOR_PROPERTIES more = *request;
    // A request for 1 buffer becomes 3; a count too close to the type's maximum is passed on
    // unchanged rather than overflowing.
    if (more.cBuffers <= std::numeric_limits<platform::LONG>::max() - kExtraBuffers)
        more.cBuffers += kExtraBuffers;
    return platform::CMemAllocator::SetProperties(&more, actual);
}

}  // namespace QelSDK
