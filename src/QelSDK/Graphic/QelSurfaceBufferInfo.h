#pragma once
// The line access of one lock: turns a row number into the address of that
// row. Row 0 is the top row of the picture whatever the storage order.
// It points into the surface's store and is valid until the surface is
// unlocked, re-created or released.

#include <cstdint>

#include "QelSDK/Graphic/QelSurfaceBuffer.h"

namespace QelSDK {

class ISurfaceBufferInfo {
public:
    // `palette` is kPaletteBytes long, or null.
    ISurfaceBufferInfo(std::uint8_t* bits, const std::uint8_t* palette, int width, int height,
                       PIXELFORMAT format, int pitch)
        : bits_(bits),
          palette_(palette),
          width_(width),
          height_(height),
          format_(format),
          pitch_(pitch) {}
    virtual ~ISurfaceBufferInfo() = default;

    // The first byte of row y. A row at or past the height is reported and
    // answered with the last row, so that a caller who goes on stays inside.
    virtual std::uint8_t* GetLine(std::uint32_t y) const = 0;
    virtual std::uint8_t* GetBits() const { return bits_; }
    virtual const std::uint8_t* GetPalette() const { return palette_; }
    virtual int GetWidth() const { return width_; }
    virtual int GetHeight() const { return height_; }
    virtual PIXELFORMAT GetFormat() const { return format_; }
    virtual int GetPitch() const { return pitch_; }

protected:
    // Reports a row out of range and gives the stored row to use instead.
    std::uint32_t CheckRow(std::uint32_t y) const;

    std::uint8_t* bits_;
    const std::uint8_t* palette_;
    int width_;
    int height_;
    PIXELFORMAT format_;
    int pitch_;
};

// Rows stored top-down.
class ISurfaceBufferInfoNormal : public ISurfaceBufferInfo {
public:
    using ISurfaceBufferInfo::ISurfaceBufferInfo;
    std::uint8_t* GetLine(std::uint32_t y) const override;
};

// Rows stored bottom-up: row y is stored row height - y - 1.
class ISurfaceBufferInfoReverse : public ISurfaceBufferInfo {
public:
    using ISurfaceBufferInfo::ISurfaceBufferInfo;
    std::uint8_t* GetLine(std::uint32_t y) const override;
};

}  // namespace QelSDK
