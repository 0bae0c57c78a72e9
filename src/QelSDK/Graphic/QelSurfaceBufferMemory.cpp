/*
 * One byte vector is the whole surface: Create sizes it, Lock exposes it in place and Release
 * frees it, so an info from Lock goes stale once the vector reallocates.
 */
#include "QelSDK/Graphic/QelSurfaceBufferMemory.h"

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

int CSurfaceBufferMemory::Create(int width, int height, PIXELFORMAT format) {
    reverse_ = 0;
    if (!IsSurfaceSizeAllowed(width, height)) {
        LogMessage(QEL_HERE, 0, SJIS("サーフェスの大きさが不正です %d x %d"), width, height);
        Release();
        return 1;
    }
    // Release leaves width, height and format as they were, so the empty test makes a same-shape
    // Create allocate again.
    if (pixels_.empty() || width != width_ || height != height_ || format != format_) {
        pixels_.resize(PackedSurfaceBytes(width, height, GetPixelFormatBits(format)));
        SetShape(width, height, format);
    }
    return 0;
}

void CSurfaceBufferMemory::Release() {
    pixels_.clear();
    pixels_.shrink_to_fit();
}

int CSurfaceBufferMemory::Lock(std::shared_ptr<ISurfaceBufferInfo>& info) {
    return HandOut(info, pixels_.data(), nullptr, PackedPitch(), reverse_ != 0);
}

int CSurfaceBufferMemory::Unlock() { return 0; }

}  // namespace QelSDK
