/*
 * Wraps sample bytes in a bottom-up surface description, so that the general conversion code can
 * read them without a copy.
 */
#include "QelSDK/Etc/Windows/QelSurfaceBufferSample.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"

namespace QelSDK {

int CSurfaceBufferSample::Create(int, int, PIXELFORMAT) {
    AssertReport(QEL_HERE, true, SJIS("この関数は呼び出してはいけません"));
    return 1;
}

int CSurfaceBufferSample::Lock(std::shared_ptr<ISurfaceBufferInfo>& info) {
    // Without bytes the lock fails and `info` is left as it was.
    if (!bits_) return 1;
    info = std::make_shared<ISurfaceBufferInfoReverse>(bits_, nullptr, width_, height_, PF_R8G8B8,
                                                       stride_);
    return 0;
}

}  // namespace QelSDK
