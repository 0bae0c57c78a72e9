#pragma once
// The processor's identification instruction and its feature flags.

#include <cstdint>

namespace QelSDK {

// Feature bits of EDX: leaf 1 for the standard ones, leaf 0x80000001 for
// the extended ones.
inline constexpr std::uint32_t CPUFEATURE_MMX = 1u << 23;
inline constexpr std::uint32_t CPUFEATURE_SSE = 1u << 25;
inline constexpr std::uint32_t CPUFEATURE_SSE2 = 1u << 26;
inline constexpr std::uint32_t CPUFEATURE_3DNOW = 1u << 31;    // extended
inline constexpr std::uint32_t CPUFEATURE_EN3DNOW = 1u << 30;  // extended

// Runs the instruction for `leaf`; false when the processor has none.
bool GetCPUID(std::uint32_t leaf, std::uint32_t& eax, std::uint32_t& ebx, std::uint32_t& ecx,
              std::uint32_t& edx);

// Whether every bit of `mask` is set in EDX of leaf 1, or of leaf
// 0x80000001 when `extended`; false without the instruction.
bool HasCPUFeature(std::uint32_t mask, bool extended);

}  // namespace QelSDK
