#pragma once
// A surface whose pixels are a packed byte array in system memory, rows
// top-down or, after SetReverse(1), handed out bottom-up.

#include <cstdint>
#include <vector>

#include "QelSDK/Graphic/QelSurfaceBuffer.h"

namespace QelSDK {

class CSurfaceBufferMemory : public ISurfaceBuffer {
public:
    CSurfaceBufferMemory() = default;

    int GetWidth() const override;
    int GetHeight() const override;
    PIXELFORMAT GetFormat() const override;
    // Keeps the store when nothing changed, else resizes it keeping the old
    // bytes; always leaves the rows top-down. 1 when the size is refused
    // (the surface is then empty).
    int Create(int width, int height, PIXELFORMAT format) override;
    void Release() override;
    int Lock(std::shared_ptr<ISurfaceBufferInfo>& info) override;
    int Unlock() override;

    void SetReverse(std::uint8_t reverse) { reverse_ = reverse; }

private:
    bool CheckCreated() const;

    std::vector<std::uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    PIXELFORMAT format_ = PF_NONE;
    std::uint8_t reverse_ = 0;
};

}  // namespace QelSDK
