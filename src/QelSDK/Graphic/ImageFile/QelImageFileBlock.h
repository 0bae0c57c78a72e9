#pragma once
// A reader whose picture is one block of memory: the palette area (8-bit
// images only) followed by the rows, top-down without padding.

#include <cstdint>
#include <memory>

#include "QelSDK/Graphic/ImageFile/QelImageFileReader.h"

namespace QelSDK {

template <class Reader>
class CImageFileBlock : public CImageFileReader<Reader> {
public:
    void Release() override {
        block_.reset();
        pixels_ = nullptr;
        palette_ = nullptr;
    }
    int Lock(std::shared_ptr<ISurfaceBufferInfo>& info) override {
        return this->HandOut(info, pixels_, palette_, this->PackedPitch(), false);
    }

protected:
    bool IsCreated() const override { return block_ != nullptr; }

    // Takes the block of a decoded picture whose palette, when it has one,
    // is the block's first kPaletteBytes.
    void Keep(std::shared_ptr<std::uint8_t[]> block, bool palette, int width, int height,
              PIXELFORMAT format) {
        block_ = std::move(block);
        palette_ = palette ? block_.get() : nullptr;
        pixels_ = block_.get() + (palette ? kPaletteBytes : 0);
        this->SetShape(width, height, format);
    }

    std::shared_ptr<std::uint8_t[]> block_;
    std::uint8_t* pixels_ = nullptr;
    std::uint8_t* palette_ = nullptr;
};

}  // namespace QelSDK
