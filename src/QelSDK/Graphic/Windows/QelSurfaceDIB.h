#pragma once
// A device-independent bitmap: a pixel block whose rows are a whole number
// of 4-pixel groups wide, top-down. Its bitmap is the handle the software
// driver presents to the window.

#include <cstdint>
#include <memory>
#include <vector>

#include "QelSDK/Graphic/QelSurfaceState.h"

namespace QelSDK {

// The pixel block of one DIB as the present reads it.
struct DIBBITMAP {
    std::vector<std::uint8_t> pixels;
    int width = 0;  // in pixels, rounded up to a multiple of 4
    int height = 0;
    int bitCount = 0;
    int pitch = 0;
};
using HDIBBITMAP = const DIBBITMAP*;

class CSurfaceDIB : public CSurfaceState<ISurfaceBuffer> {
public:
    CSurfaceDIB() = default;
    // GetWidth answers the width as asked for, not rounded.

    // 0 created; 2 the bitmap could not be made (logged). Replaces any
    // earlier bitmap.
    int Create(int width, int height, PIXELFORMAT format) override;
    void Release() override;
    int Lock(std::shared_ptr<ISurfaceBufferInfo>& info) override;
    int Unlock() override;

    HDIBBITMAP GetBitmap() const;

private:
    bool IsCreated() const override { return bitmap_ != nullptr; }

    std::unique_ptr<DIBBITMAP> bitmap_;
};

}  // namespace QelSDK
