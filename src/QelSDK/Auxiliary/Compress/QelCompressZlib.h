#pragma once
// One-shot zlib (RFC 1950) streams. Results: 0 success (outSize set);
// 1 the stream would not initialise; 2 it did not finish in one call (the
// destination is too small, or the data is damaged). zlib's failures are
// not logged here: each caller decides what one means.

#include <cstdint>

#include "QelSDK/Auxiliary/Compress/QelCompress.h"

namespace QelSDK {

class CCompressZlib : public ICompress {
public:
    // No zlib stream inflates to more than about 1032 times its length:
    // readers refuse a size claiming more before allocating for it.
    static constexpr std::uint64_t kMaxInflateRatio = 1032;

    // At zlib's default level.
    int Compress(const void* source, std::uint32_t sourceSize, void* destination,
                 std::uint32_t capacity, int& outSize) override;
    int Decompress(const void* source, std::uint32_t sourceSize, void* destination,
                   std::uint32_t capacity, int& outSize) override;
};

}  // namespace QelSDK
