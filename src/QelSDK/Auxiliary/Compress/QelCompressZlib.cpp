#include "QelSDK/Auxiliary/Compress/QelCompressZlib.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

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

// The first block for a stream of `sourceSize` bytes stating `size`: room
// for a usual ratio, so that most streams never grow it.
std::uint32_t FirstCapacity(std::uint32_t sourceSize, std::uint32_t size) {
    const std::uint64_t guess = std::max<std::uint64_t>(std::uint64_t{sourceSize} * 4, 1u << 20);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(guess, size));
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

int CCompressZlib::DecompressToBlock(const void* source, std::uint32_t sourceSize,
                                     std::uint32_t size, std::shared_ptr<std::uint8_t[]>& block,
                                     int& outSize) {
    outSize = 0;
    z_stream s{};
    if (inflateInit(&s) != Z_OK) return 1;
    // Left uninitialised: only the bytes inflation writes are touched.
    std::uint32_t capacity = std::max<std::uint32_t>(FirstCapacity(sourceSize, size), 1);
    std::unique_ptr<std::uint8_t[]> out(new (std::nothrow) std::uint8_t[capacity]);
    std::uint8_t spare = 0;  // catches a stream that gives more than stated
    int answer = out ? Z_OK : Z_MEM_ERROR;
    s.next_in = Buffer(source);
    s.avail_in = sourceSize;
    s.next_out = out.get();
    s.avail_out = capacity;
    while (answer == Z_OK) {
        if (s.avail_out == 0) {
            if (s.total_out >= size) {
                if (s.next_out == &spare + 1) break;  // one byte too many
                s.next_out = &spare;
                s.avail_out = 1;
            } else {
                const std::uint32_t grown = static_cast<std::uint32_t>(
                    std::min<std::uint64_t>(std::uint64_t{capacity} * 2, size));
                std::unique_ptr<std::uint8_t[]> bigger(new (std::nothrow) std::uint8_t[grown]);
                if (!bigger) {
                    answer = Z_MEM_ERROR;
                    break;
                }
                std::memcpy(bigger.get(), out.get(), s.total_out);
                out = std::move(bigger);
                s.next_out = out.get() + s.total_out;
                s.avail_out = grown - static_cast<std::uint32_t>(s.total_out);
                capacity = grown;
            }
        }
        answer = inflate(&s, Z_NO_FLUSH);
        // Input used up without the stream's end: it is cut short.
        if (answer == Z_BUF_ERROR || (answer == Z_OK && s.avail_in == 0 && s.avail_out != 0))
            answer = Z_DATA_ERROR;
    }
    const uLong total = s.total_out;
    inflateEnd(&s);
    outSize = static_cast<int>(std::min<uLong>(total, uLong{size} + 1));
    if (answer == Z_MEM_ERROR) return 3;
    if (answer != Z_STREAM_END || total != size) return 2;
    block = std::shared_ptr<std::uint8_t[]>(out.release());
    return 0;
}

}  // namespace QelSDK
