#pragma once
// The processor's identification instruction (CPUID), on x86 builds only;
// elsewhere the processor counts as having none.

#include <cstdint>
#include <functional>

namespace platform {

struct CpuIdResult {
    std::uint32_t eax, ebx, ecx, edx;
};

// Runs the instruction for `leaf`; false when the processor has none (on
// 32-bit x86: the ID bit of the flags register cannot be toggled). The
// leaf is asked as given, without checking the highest leaf supported.
bool CpuId(std::uint32_t leaf, CpuIdResult* out);

// Test hook: when set, CpuId answers through it. Empty removes it.
using CpuIdHook = std::function<bool(std::uint32_t leaf, CpuIdResult* out)>;
void SetCpuIdHook(CpuIdHook hook);

}  // namespace platform
