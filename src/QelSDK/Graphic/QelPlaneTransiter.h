#pragma once
// Moves pixels between surfaces of the formats A8R8G8B8 to the 8-bit
// palette formats: fills, copies with format conversion, nearest-neighbour
// stretches and area-average resizes. No state is kept between calls, so
// calls on different surfaces may run on different threads at once.

#include <cstdint>

#include "QelSDK/Graphic/QelSurfaceBuffer.h"

namespace QelSDK {

class CPlaneTransiter {
public:
    // Fills `rect` (the whole surface when null) with the colour's bytes
    // B, G, R, A. 1 when the surface or the colour is missing, else 0.
    static int Fill(ISurfaceBuffer* surface, const RECT* rect, const std::uint8_t* color);

    // Copies `srcRect` of `src` into `dstRect` of `dst` (null: the whole
    // surface), pixel for pixel when the sizes are equal, else with a
    // nearest-neighbour stretch. 1 no destination, 2 no source, else 0.
    static int Transit(ISurfaceBuffer* dst, const RECT* dstRect, ISurfaceBuffer* src,
                       const RECT* srcRect);

    // As Transit, but every destination pixel is the area-weighted average
    // of the source pixels under its footprint. Built for reductions such
    // as the 84 x 63 save thumbnail.
    static int SmoothTransit(ISurfaceBuffer* dst, const RECT* dstRect, ISurfaceBuffer* src,
                             const RECT* srcRect);
};

}  // namespace QelSDK
