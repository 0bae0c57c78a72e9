/*
 * Wraps the platform's CPUID call and tests feature bits in the EDX it returns.
 */
#include "QelSDK/Auxiliary/Windows/QelCPUID.h"

#include "platform/system/Processor.h"

namespace QelSDK {

bool GetCPUID(std::uint32_t leaf, std::uint32_t& eax, std::uint32_t& ebx, std::uint32_t& ecx,
              std::uint32_t& edx) {
    platform::CpuIdResult r;
    // On failure the four outputs are left unwritten, so a caller must test the result before
    // reading them.
    if (!platform::CpuId(leaf, &r)) return false;
    eax = r.eax;
    ebx = r.ebx;
    ecx = r.ecx;
    edx = r.edx;
    return true;
}

bool HasCPUFeature(std::uint32_t mask, bool extended) {
    std::uint32_t eax, ebx, ecx, edx;
    if (!GetCPUID(extended ? 0x80000001u : 1u, eax, ebx, ecx, edx)) return false;
    return (edx & mask) == mask;
}

}  // namespace QelSDK
