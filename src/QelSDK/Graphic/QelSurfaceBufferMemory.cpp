#include "QelSDK/Graphic/QelSurfaceBufferMemory.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceSize.h"

namespace QelSDK {

bool CSurfaceBufferMemory::CheckCreated() const {
    AssertReport(QEL_HERE, pixels_.empty(), SJIS("まだ作成されていません"));
    return !pixels_.empty();
}

int CSurfaceBufferMemory::GetWidth() const {
    CheckCreated();
    return width_;
}

int CSurfaceBufferMemory::GetHeight() const {
    CheckCreated();
    return height_;
}

PIXELFORMAT CSurfaceBufferMemory::GetFormat() const {
    CheckCreated();
    return format_;
}

int CSurfaceBufferMemory::Create(int width, int height, PIXELFORMAT format) {
    reverse_ = 0;
    if (!IsSurfaceSizeAllowed(width, height)) {
        LogMessage(QEL_HERE, 0, SJIS("サーフェスの大きさが不正です %d x %d"), width, height);
        Release();
        return 1;
    }
    if (pixels_.empty() || width != width_ || height != height_ || format != format_) {
        pixels_.resize(PackedSurfaceBytes(width, height, GetPixelFormatBits(format)));
        width_ = width;
        height_ = height;
        format_ = format;
    }
    return 0;
}

void CSurfaceBufferMemory::Release() {
    pixels_.clear();
    pixels_.shrink_to_fit();
}

int CSurfaceBufferMemory::Lock(std::shared_ptr<ISurfaceBufferInfo>& info) {
    if (!CheckCreated()) return 1;
    const int pitch = static_cast<int>(PackedSurfaceBytes(width_, 1, GetPixelFormatBits(format_)));
    if (reverse_) {
        info = std::make_shared<ISurfaceBufferInfoReverse>(pixels_.data(), nullptr, width_, height_,
                                                           format_, pitch);
    } else {
        info = std::make_shared<ISurfaceBufferInfoNormal>(pixels_.data(), nullptr, width_, height_,
                                                          format_, pitch);
    }
    return 0;
}

int CSurfaceBufferMemory::Unlock() { return 0; }

}  // namespace QelSDK
