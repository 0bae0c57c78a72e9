// PackBits decoding of arbitrary bytes into destinations of several sizes:
// the decoder must stay inside both buffers whatever the runs claim.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "QelSDK/Auxiliary/Compress/QelCompressRLE.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the destination size, so short and long outputs
    // are both tried; the heap buffer lets the sanitizer see any overrun.
    std::size_t capacity = static_cast<std::size_t>(data[0]) * 17;
    std::vector<std::uint8_t> out(capacity);
    int outSize = 0;
    QelSDK::CCompressRLE rle;
    int result = rle.Decompress(data + 1, static_cast<std::uint32_t>(size - 1),
                                capacity ? out.data() : nullptr,
                                static_cast<std::uint32_t>(capacity), outSize);
    if (result < 0 || result > 2) __builtin_trap();
    return 0;
}
