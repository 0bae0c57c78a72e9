#pragma once
// The MD5 message digest (RFC 1321), fed in pieces.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace QelSDK {

class CMD5 {
public:
    using Digest = std::array<std::uint8_t, 16>;

    CMD5() { Reset(); }
    // Starts a new computation.
    void Reset();
    void Update(const void* data, std::size_t size);
    // The digest of everything fed since the last Reset; the object must be
    // Reset before it is fed again.
    Digest Finish();

    // 32 lower-case hexadecimal digits, "%02x" per byte in digest order.
    static std::string ToHex(const Digest& digest);

private:
    void Block(const std::uint8_t* block);

    std::uint32_t state_[4];
    std::uint64_t length_;  // bytes fed
    std::uint8_t pending_[64];
};

}  // namespace QelSDK
