#include "QelSDK/Auxiliary/QelLinearValue.h"

#include <cstdint>

namespace QelSDK {

template <>
float CLinearValue<float>::GetValue() const {
    if (frames == 0 || elapsed >= frames) return target;
    if (elapsed <= 0) return start;
    if (start > target)
        return target + static_cast<float>(frames - elapsed) * (start - target) / frames;
    return start + (target - start) * static_cast<float>(elapsed) / frames;
}

template <>
int CLinearValue<int>::GetValue() const {
    if (frames == 0 || elapsed >= frames) return target;
    if (elapsed <= 0) return start;
    // 64-bit products: the span of two ints times a frame count overflows 32 bits.
    std::int64_t low = start > target ? target : start;
    std::int64_t span =
        start > target ? std::int64_t{start} - target : std::int64_t{target} - start;
    std::int64_t part = start > target ? frames - elapsed : elapsed;
    return static_cast<int>(low + span * part / frames);
}

template <>
unsigned char CLinearValue<unsigned char>::GetValue() const {
    if (frames == 0 || elapsed >= frames) return target;
    if (elapsed <= 0) return start;
    // The full frame counts: taken modulo 256, a fade of 256 frames would
    // divide by zero.
    int low = start > target ? target : start;
    std::int64_t span = start > target ? start - target : target - start;
    std::int64_t part = start > target ? frames - elapsed : elapsed;
    return static_cast<unsigned char>(low + span * part / frames);
}

}  // namespace QelSDK
