/*
 * Keeps a device surface together with the size and format needed to make it again. The format
 * doubles as the created flag: losing the device drops only the surface, while Release clears
 * both.
 */
#include "QelSDK/Graphic/QelSurface.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

namespace QelSDK {

CSurface::CSurface() { EnterDeviceResource(); }

CSurface::~CSurface() {
    LeaveDeviceResource();
    surface_.reset();
    format_ = PF_NONE;
}

int CSurface::Create(std::int32_t width, std::int32_t height, PIXELFORMAT format) {
    Release();
    IVideoCardDriver* driver = GetVideoCardDriver();
    if (!driver) return 1;
    surface_ = driver->CreateSurface();
    if (surface_) surface_->Create(width, height, format);
    width_ = width;
    height_ = height;
    format_ = format;
    return 0;
}

const std::shared_ptr<ISurfaceBuffer>& CSurface::GetSurfaceBuffer() const {
    AssertReport(QEL_HERE, !surface_, SJIS("まだ作成されていません"));
    return surface_;
}

void CSurface::OnLostDevice() { surface_.reset(); }

int CSurface::OnResetDevice() {
    // The arguments are passed by value, so the Release inside Create cannot wipe the format being
    // restored.
    if (format_ != PF_NONE) Create(width_, height_, format_);
    return 0;
}

void CSurface::Release() {
    surface_.reset();
    format_ = PF_NONE;
}

}  // namespace QelSDK
