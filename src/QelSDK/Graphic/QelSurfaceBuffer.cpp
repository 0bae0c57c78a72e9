/*
 * Gives the storage cost of each pixel format and ties a surface's lock to a scope. The lock
 * remembers the surface only after Lock succeeds, and so its destructor unlocks exactly what was
 * locked.
 */
#include "QelSDK/Graphic/QelSurfaceBuffer.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"

namespace QelSDK {

std::uint32_t GetPixelFormatBits(PIXELFORMAT format) {
    switch (format) {
        case PF_A8R8G8B8:
        case PF_X8R8G8B8:
        case PF_D32:
        case PF_D24X8:
        case PF_D24S8:
            return 32;
        case PF_R8G8B8:
            return 24;
        case PF_A4R4G4B4:
        case PF_R5G6B5:
        case PF_X1R5G5B5:
        case PF_A1R5G5B5:
        case PF_D16:
            return 16;
        // Palette formats store one index byte per pixel. DXT2 to DXT5 pack 4 x 4 pixels into 16
        // bytes, which is 8 bits each; DXT1 uses 8 bytes, giving 4.
        case PF_P8:
        case PF_A8P8:
        case PF_DXT2:
        case PF_DXT3:
        case PF_DXT4:
        case PF_DXT5:
            return 8;
        case PF_DXT1:
            return 4;
        case PF_NONE:
            return 0;
    }
    AssertReport(QEL_HERE, true, SJIS("不明なフォーマットです"));
    return 0;
}

CSurfaceBufferLock::CSurfaceBufferLock(ISurfaceBuffer* surface,
                                       std::shared_ptr<ISurfaceBufferInfo>& info)
    : surface_(nullptr) {
    info.reset();
    AssertReport(QEL_HERE, surface == nullptr,
                 SJIS("作成されていないサーフェスをロックしようとしています"));
    if (!surface) return;
    if (surface->Lock(info) != 0) {
        AssertReport(QEL_HERE, true, SJIS("ロックに失敗しました"));
        // Clears whatever the failed call may have left, so callers can test info alone.
        info.reset();
        return;  // nothing to unlock
    }
    surface_ = surface;
}

CSurfaceBufferLock::~CSurfaceBufferLock() {
    if (!surface_) return;
    AssertReport(QEL_HERE, surface_->Unlock() != 0, SJIS("アンロックに失敗しました"));
}

}  // namespace QelSDK
