#pragma once
// A codec that turns one whole buffer into another in a single call. The
// caller owns and sizes the destination; `outSize` receives the count made.
// Results: 0 success, a small positive number for the step that failed.

#include <cstdint>

namespace QelSDK {

class ICompress {
public:
    virtual ~ICompress() = default;
    virtual int Compress(const void* source, std::uint32_t sourceSize, void* destination,
                         std::uint32_t capacity, int& outSize) = 0;
    virtual int Decompress(const void* source, std::uint32_t sourceSize, void* destination,
                           std::uint32_t capacity, int& outSize) = 0;
};

}  // namespace QelSDK
