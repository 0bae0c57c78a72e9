#include "QelSDK/Auxiliary/Compress/QelCompressZlib.h"

#include <zlib.h>

namespace QelSDK {
namespace {

// zlib wants non-null buffers even when a side is empty.
Bytef* Buffer(const void* p) {
    static Bytef empty = 0;
    return p ? static_cast<Bytef*>(const_cast<void*>(p)) : &empty;
}

void Point(z_stream& s, const void* source, std::uint32_t sourceSize, void* destination,
           std::uint32_t capacity) {
    s.next_in = Buffer(source);
    s.avail_in = sourceSize;
    s.next_out = Buffer(destination);
    s.avail_out = destination ? capacity : 0;
}

}  // namespace

int CCompressZlib::Compress(const void* source, std::uint32_t sourceSize, void* destination,
                            std::uint32_t capacity, int& outSize) {
    z_stream s{};
    if (deflateInit(&s, Z_DEFAULT_COMPRESSION) != Z_OK) return 1;
    Point(s, source, sourceSize, destination, capacity);
    int answer = deflate(&s, Z_FINISH);
    uLong total = s.total_out;
    deflateEnd(&s);
    if (answer != Z_STREAM_END) return 2;
    outSize = static_cast<int>(total);
    return 0;
}

int CCompressZlib::Decompress(const void* source, std::uint32_t sourceSize, void* destination,
                              std::uint32_t capacity, int& outSize) {
    z_stream s{};
    if (inflateInit(&s) != Z_OK) return 1;
    Point(s, source, sourceSize, destination, capacity);
    int answer = inflate(&s, Z_FINISH);
    uLong total = s.total_out;
    inflateEnd(&s);
    if (answer != Z_STREAM_END) return 2;
    outSize = static_cast<int>(total);
    return 0;
}

}  // namespace QelSDK
