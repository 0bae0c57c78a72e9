/*
 * Holds a texture as a list of levels that Create fills with a single surface; an empty list is
 * what counts as not created. The size and format getters report that case but still answer from
 * their fields, while GetSurface answers null.
 */
#include "QelSDK/Graphic/DazeZivozad/QelTextuerBufferFS.h"

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

bool CTextuerBufferFS::CheckCreated() const {
    const bool created = !levels_.empty();
    AssertReport(QEL_HERE, !created, SJIS("まだ作成されていません"));
    return created;
}

std::uint32_t CTextuerBufferFS::GetWidth() {
    CheckCreated();
    return static_cast<std::uint32_t>(width_);
}

std::uint32_t CTextuerBufferFS::GetHeight() {
    CheckCreated();
    return static_cast<std::uint32_t>(height_);
}

PIXELFORMAT CTextuerBufferFS::GetFormat() {
    CheckCreated();
    return format_;
}

std::shared_ptr<ISurfaceBuffer> CTextuerBufferFS::GetSurface(int level) {
    if (!CheckCreated()) return nullptr;
    const bool exists = level >= 0 && level < static_cast<int>(levels_.size());
    AssertReport(QEL_HERE, !exists, SJIS("指定したレベルは作成されていません %d"), level);
    if (!exists) return nullptr;
    return levels_[static_cast<std::size_t>(level)];
}

int CTextuerBufferFS::Create(int width, int height, PIXELFORMAT format, bool, int) {
    if (format != PF_A8R8G8B8 && format != PF_X8R8G8B8) return 1;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return 2;
    // The surface is made in a local first, so when its own Create fails the old level, size and
    // format are all still in place.
    auto surface = std::make_shared<CSurfaceFS>();
    if (surface->Create(width, height, format) != 0) return 3;
    levels_.assign(1, std::move(surface));
    width_ = width;
    height_ = height;
    format_ = format;
    return 0;
}

}  // namespace QelSDK
