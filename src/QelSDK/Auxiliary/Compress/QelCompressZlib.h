#pragma once
// One-shot zlib (RFC 1950) streams. Results: 0 success (outSize set);
// 1 the stream would not initialise; 2 it did not finish in one call (the
// destination is too small, or the data is damaged). zlib's failures are
// not logged here: each caller decides what one means.

#include <cstdint>
#include <memory>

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

    // Inflates a stream that states it gives `size` bytes into a new block
    // that grows as the data arrive (never past `size`), so a stream claiming
    // more than it holds costs only what it delivers. 0 when it gave exactly
    // `size` bytes (the block holds them); 1 the stream would not
    // initialise; 2 damaged, or another size (`outSize` counts what it gave,
    // at most size + 1); 3 out of memory.
    static int DecompressToBlock(const void* source, std::uint32_t sourceSize, std::uint32_t size,
                                 std::shared_ptr<std::uint8_t[]>& block, int& outSize);
};

}  // namespace QelSDK
