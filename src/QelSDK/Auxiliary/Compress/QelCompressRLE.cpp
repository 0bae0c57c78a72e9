/*
 * Expands PackBits data in one pass: a control byte says whether the next byte is repeated or a
 * run of literal bytes is copied. Two indexes, `read` and `written`, carry the state from run to
 * run. Each run is measured against what is left on both sides before it is copied whole.
 */
#include "QelSDK/Auxiliary/Compress/QelCompressRLE.h"

#include <cstring>

#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

int CCompressRLE::Compress(const void*, std::uint32_t, void*, std::uint32_t, int&) {
    AssertReport(QEL_HERE, true, SJIS("未実装です"));
    return 0;
}

int CCompressRLE::Decompress(const void* source, std::uint32_t sourceSize, void* destination,
                             std::uint32_t capacity, int&) {
    const auto* in = static_cast<const std::uint8_t*>(source);
    auto* out = static_cast<std::uint8_t*>(destination);
    std::uint32_t read = 0;
    std::uint32_t written = 0;
    while (read < sourceSize) {
        std::uint8_t n = in[read++];
        // 128 is a no-op that takes up only its own byte.
        if (n == 128) continue;
        if (n > 128) {
            // One byte repeated 257 - n times.
            if (read >= sourceSize) return 1;
            std::uint8_t b = in[read++];
            // n = 255 gives 2 copies and n = 129 gives 128.
            std::uint32_t count = 257u - n;
            // Compared with the room left, not as a sum: `written` never passes `capacity`, so the
            // unsigned subtraction cannot wrap.
            if (count > capacity - written) {
                if (capacity > written) std::memset(out + written, b, capacity - written);
                return 2;
            }
            std::memset(out + written, b, count);
            written += count;
        } else {
            // n + 1 literal bytes.
            std::uint32_t count = n + 1u;
            if (count > sourceSize - read) return 1;
            if (count > capacity - written) {
                if (capacity > written) std::memcpy(out + written, in + read, capacity - written);
                return 2;
            }
            std::memcpy(out + written, in + read, count);
            written += count;
            read += count;
        }
    }
    return 0;
}

}  // namespace QelSDK
