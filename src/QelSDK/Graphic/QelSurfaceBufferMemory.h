#pragma once
// A surface whose pixels are a packed byte array in system memory, rows
// top-down or, after SetReverse(1), handed out bottom-up.

#include <cstdint>
#include <vector>

#include "QelSDK/Graphic/QelSurfaceState.h"

namespace QelSDK {

class CSurfaceBufferMemory : public CSurfaceState<ISurfaceBuffer> {
public:
    CSurfaceBufferMemory() = default;

    // Keeps the store when nothing changed, else resizes it keeping the old
    // bytes; always leaves the rows top-down. 1 when the size is refused
    // (the surface is then empty).
    int Create(int width, int height, PIXELFORMAT format) override;
    void Release() override;
    int Lock(std::shared_ptr<ISurfaceBufferInfo>& info) override;
    int Unlock() override;

    void SetReverse(std::uint8_t reverse) { reverse_ = reverse; }

private:
    bool IsCreated() const override { return !pixels_.empty(); }

    std::vector<std::uint8_t> pixels_;
    std::uint8_t reverse_ = 0;
};

}  // namespace QelSDK
