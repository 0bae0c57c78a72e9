/*
 * Keeps a bitmap in ordinary memory whose stored width is rounded up, while the shape reported to
 * callers keeps the width asked for. Create builds the block, Lock hands out its pixels with the
 * stored pitch, and Unlock has nothing to undo.
 */
#include "QelSDK/Graphic/Windows/QelSurfaceDIB.h"

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

int CSurfaceDIB::Create(int width, int height, PIXELFORMAT format) {
    Release();
    const std::uint32_t bits = GetPixelFormatBits(format);
    // Width 5 is stored as 8, and 8 stays 8; the size check then applies to the rounded width.
    const std::int64_t stored = (static_cast<std::int64_t>(width) + 3) & ~std::int64_t{3};
    if (bits == 0 || !IsSurfaceSizeAllowed(stored, height)) {
        LogMessage(QEL_HERE, 0, SJIS("DIB確保に失敗"));
        return 2;
    }
    auto bitmap = std::make_unique<DIBBITMAP>();
    bitmap->width = static_cast<int>(stored);
    bitmap->height = height;
    bitmap->bitCount = static_cast<int>(bits);
    bitmap->pitch = static_cast<int>(PackedSurfaceBytes(stored, 1, bits));
    bitmap->pixels.resize(PackedSurfaceBytes(stored, height, bits));
    bitmap_ = std::move(bitmap);
    SetShape(width, height, format);
    return 0;
}

void CSurfaceDIB::Release() { bitmap_.reset(); }

int CSurfaceDIB::Lock(std::shared_ptr<ISurfaceBufferInfo>& info) {
    if (!IsCreated()) return HandOut(info, nullptr, nullptr, 0, false);
    return HandOut(info, bitmap_->pixels.data(), nullptr, bitmap_->pitch, false);
}

int CSurfaceDIB::Unlock() { return 0; }

HDIBBITMAP CSurfaceDIB::GetBitmap() const {
    CheckCreated();
    return bitmap_.get();
}

}  // namespace QelSDK
