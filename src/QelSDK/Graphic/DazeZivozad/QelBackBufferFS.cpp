/*
 * Keeps a list of shared DIB surfaces that Create rebuilds and the getters hand out by index.
 */
#include "QelSDK/Graphic/DazeZivozad/QelBackBufferFS.h"

namespace QelSDK {

int CBackBufferFS::Create(int width, int height, PIXELFORMAT format, int count) {
    // Lets go of the old surfaces, though a caller still holding one keeps it alive. A negative
    // count gives an empty list.
    surfaces_.assign(count > 0 ? static_cast<std::size_t>(count) : 0, nullptr);
    int failed = 0;
    for (auto& surface : surfaces_) {
        surface = std::make_shared<CSurfaceDIB>();
        failed += surface->Create(width, height, format) != 0;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    return failed;
}

std::shared_ptr<ISurfaceBuffer> CBackBufferFS::GetSurface(int index) {
    return GetSurfaceDIB(index);
}

std::shared_ptr<CSurfaceDIB> CBackBufferFS::GetSurfaceDIB(int index) const {
    if (index < 0 || index >= static_cast<int>(surfaces_.size())) return nullptr;
    return surfaces_[static_cast<std::size_t>(index)];
}

}  // namespace QelSDK
