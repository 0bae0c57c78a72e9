#pragma once
// The seek rule of the readers over a block of known size (a file range or
// memory): from the beginning, any position from 0 up (past the end is
// allowed, reads there give nothing); from the end or the current
// position, clipped to 0 and to the size. Other origins leave the position.

#include <algorithm>
#include <cstdint>

#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"

namespace QelSDK {

inline int SeekWithinBlock(int position, int size, int offset, int origin) {
    // 64-bit sums: offset + size or position must not overflow an int.
    switch (origin) {
        case kSeekBegin:
            return std::max(offset, 0);
        case kSeekEnd:
            return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{size} + offset, 0, size));
        case kSeekCurrent:
            return static_cast<int>(
                std::clamp<std::int64_t>(std::int64_t{position} + offset, 0, size));
        default:
            return position;
    }
}

}  // namespace QelSDK
