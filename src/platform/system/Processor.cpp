#include "platform/system/Processor.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace platform {
namespace {

CpuIdHook& Hook() {
    static CpuIdHook hook;
    return hook;
}

}  // namespace

bool CpuId(std::uint32_t leaf, CpuIdResult* out) {
    if (Hook()) return Hook()(leaf, out);
#if defined(__i386__) || defined(__x86_64__)
    // Answers 0 when the instruction is missing (the ID-bit test on i386).
    if (__get_cpuid_max(0, nullptr) == 0) return false;
    unsigned a, b, c, d;
    __cpuid(leaf, a, b, c, d);
    *out = CpuIdResult{a, b, c, d};
    return true;
#else
    (void)leaf;
    (void)out;
    return false;
#endif
}

void SetCpuIdHook(CpuIdHook hook) { Hook() = std::move(hook); }

}  // namespace platform
