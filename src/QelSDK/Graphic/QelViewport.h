#pragma once
// The viewport record of the render device, the camera and the drivers:
// pixels of the render target, right and bottom exclusive, and the depth
// range (0 and 1 in every use).

#include <cstdint>

#include "QelSDK/Graphic/QelSurfaceBuffer.h"

namespace QelSDK {

struct VIEWPORT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;

    VIEWPORT() = default;
    VIEWPORT(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, float zmin = 0.0f,
             float zmax = 1.0f)
        : left(l), top(t), right(r), bottom(b), minZ(zmin), maxZ(zmax) {}
    // From a rectangle and the two depths, as the thumbnail snapshots build it.
    VIEWPORT(const RECT& rect, float zmin, float zmax)
        : left(rect.left),
          top(rect.top),
          right(rect.right),
          bottom(rect.bottom),
          minZ(zmin),
          maxZ(zmax) {}

    std::int32_t GetWidth() const { return right - left; }
    std::int32_t GetHeight() const { return bottom - top; }
    bool operator==(const VIEWPORT&) const = default;
};

static_assert(sizeof(VIEWPORT) == 24);

}  // namespace QelSDK
