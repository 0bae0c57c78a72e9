#include "QelSDK/Auxiliary/Compress/QelCompressZlib.h"

#include <zlib.h>

namespace QelSDK {
namespace {

// zlib wants non-null buffers even when a side is empty.
Bytef* Buffer(const void* p) {
    static Bytef empty = 0;
    return p ? static_cast<Bytef*>(const_cast<void*>(p)) : &empty;
}

// One finishing call of `step` over the whole source; `s` was initialised
// by the caller and is ended here on every path.
int RunOnce(z_stream& s, int (*step)(z_streamp, int), int (*end)(z_streamp), const void* source,
            std::uint32_t sourceSize, void* destination, std::uint32_t capacity, int& outSize) {
    s.next_in = Buffer(source);
    s.avail_in = sourceSize;
    s.next_out = Buffer(destination);
    s.avail_out = destination ? capacity : 0;
    int answer = step(&s, Z_FINISH);
    uLong total = s.total_out;
    end(&s);
    if (answer != Z_STREAM_END) return 2;
    outSize = static_cast<int>(total);
    return 0;
}

}  // namespace

int CCompressZlib::Compress(const void* source, std::uint32_t sourceSize, void* destination,
                            std::uint32_t capacity, int& outSize) {
    z_stream s{};
    if (deflateInit(&s, Z_DEFAULT_COMPRESSION) != Z_OK) return 1;
    return RunOnce(s, deflate, deflateEnd, source, sourceSize, destination, capacity, outSize);
}

int CCompressZlib::Decompress(const void* source, std::uint32_t sourceSize, void* destination,
                              std::uint32_t capacity, int& outSize) {
    z_stream s{};
    if (inflateInit(&s) != Z_OK) return 1;
    return RunOnce(s, inflate, inflateEnd, source, sourceSize, destination, capacity, outSize);
}

}  // namespace QelSDK
