/*
 * Each GetLine passes its row through CheckRow before any arithmetic, then steps whole pitches
 * from bits_; the two versions differ only in which stored row they pick.
 */
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

std::uint32_t ISurfaceBufferInfo::CheckRow(std::uint32_t y) const {
    const std::uint32_t height = static_cast<std::uint32_t>(height_);
    if (y < height) return y;
    AssertReport(QEL_HERE, true, SJIS("指定した範囲を超えています %d %d"), static_cast<int>(y),
                 height_);
    return height_ > 0 ? height - 1 : 0;
}

std::uint8_t* ISurfaceBufferInfoNormal::GetLine(std::uint32_t y) const {
    return bits_ + static_cast<std::ptrdiff_t>(CheckRow(y)) * pitch_;
}

std::uint8_t* ISurfaceBufferInfoReverse::GetLine(std::uint32_t y) const {
    const std::uint32_t row = CheckRow(y);
    // With height 4, row 0 is stored row 3. A height of 0 gives 0, not -1.
    const std::ptrdiff_t stored = height_ > 0 ? height_ - 1 - static_cast<std::ptrdiff_t>(row) : 0;
    return bits_ + stored * pitch_;
}

}  // namespace QelSDK
