#pragma once
// A surface in video memory the game owns outside any texture (the depth
// buffer of a render texture). It drops its device surface when the device
// is about to be reset and makes it again afterwards with the same size
// and format.

#include <cstdint>
#include <memory>

#include "QelSDK/Graphic/QelDeviceResource.h"
#include "QelSDK/Graphic/QelSurfaceBuffer.h"

namespace QelSDK {

class CSurface : public IDeviceResource {
public:
    CSurface();
    ~CSurface() override;
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    // Drops any earlier surface, asks the current driver for a new one and
    // creates it; the device's answer is not looked at, so a surface the
    // device refused still counts as created. 0, or 1 when there is no
    // current driver (nothing is kept then).
    int Create(std::int32_t width, std::int32_t height, PIXELFORMAT format);
    // Asserts "まだ作成されていません" when there is none (empty or lost).
    const std::shared_ptr<ISurfaceBuffer>& GetSurfaceBuffer() const;
    bool IsCreated() const { return format_ != PF_NONE; }

    void OnLostDevice() override;
    int OnResetDevice() override;
    void Release() override;

private:
    std::shared_ptr<ISurfaceBuffer> surface_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    PIXELFORMAT format_ = PF_NONE;
};

}  // namespace QelSDK
