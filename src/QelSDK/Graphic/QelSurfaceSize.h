#pragma once
// The one size rule of every surface and image reader: sides from 1 to
// kMaxSurfaceSide and at most kMaxSurfacePixels in all, sizes computed in
// 64 bits, so that no header field can ask for a huge allocation.

#include <cstdint>

namespace QelSDK {

inline constexpr std::int64_t kMaxSurfaceSide = 16384;
inline constexpr std::int64_t kMaxSurfacePixels = std::int64_t{1} << 26;

inline bool IsSurfaceSizeAllowed(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide &&
           width * height <= kMaxSurfacePixels;
}

// Bytes of `height` packed rows of `width` pixels of `bits` each.
inline std::uint64_t PackedSurfaceBytes(std::int64_t width, std::int64_t height,
                                        std::uint32_t bits) {
    return static_cast<std::uint64_t>(width) * bits * static_cast<std::uint64_t>(height) / 8;
}

}  // namespace QelSDK
