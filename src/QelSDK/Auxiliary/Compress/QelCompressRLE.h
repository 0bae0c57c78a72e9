#pragma once
// PackBits run-length decoding (the channel data of PSD images). Encoding
// is not implemented.

#include "QelSDK/Auxiliary/Compress/QelCompress.h"

namespace QelSDK {

class CCompressRLE : public ICompress {
public:
    // Not implemented: asserts, writes nothing and answers 0.
    int Compress(const void* source, std::uint32_t sourceSize, void* destination,
                 std::uint32_t capacity, int& outSize) override;
    // Decodes the whole source; outSize is left as it was (the caller knows
    // the size it expects). 0 success; 1 a run is cut off by the end of the
    // source; 2 the output would not fit the destination. The decoder never
    // reads past the source nor writes past the destination; on result 2
    // the destination has been filled with what fitted.
    int Decompress(const void* source, std::uint32_t sourceSize, void* destination,
                   std::uint32_t capacity, int& outSize) override;
};

}  // namespace QelSDK
