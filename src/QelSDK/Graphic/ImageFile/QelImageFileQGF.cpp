/*
 * Loads images made of a 128-byte header and one zlib stream, which inflates to an optional
 * palette followed by the pixels. Load checks the stated sizes against each other and against the
 * file length before it allocates, then inflates straight into the block it hands to Keep.
 * Creating and saving are not built.
 */
#include "QelSDK/Graphic/ImageFile/QelImageFileQGF.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "QelSDK/Auxiliary/Compress/QelCompressZlib.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/ImageFile/QelByteReader.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceSize.h"

namespace QelSDK {
namespace {

constexpr std::size_t kHeaderSize = 128;
const std::string kMagic = "QGFFile";
// How far the stated inflated size may pass what the pixels need. The
// block is as large as the statement, so a larger one is refused instead
// of being taken on trust.
constexpr std::uint64_t kInflatedSlack = 4096;

}  // namespace

int CImageFileQGF::Create(int, int, PIXELFORMAT) { return CreateNotBuilt(); }

int CImageFileQGF::Probe(const ImageBytes& bytes) {
    if (bytes.size() < kHeaderSize) return 1;
    return std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) == 0 ? 0 : 2;
}

int CImageFileQGF::Load(const ImageBytes& bytes) {
    // The old image goes first, so any refusal below leaves the object empty.
    Release();
    if (bytes.size() < kHeaderSize) return kHeaderShort;
    const std::uint8_t* h = bytes.data();
    if (std::memcmp(h, kMagic.data(), kMagic.size()) != 0) return kNotQgf;
    const std::int32_t width = static_cast<std::int32_t>(LoadLE32(h + 8));
    const std::int32_t height = static_cast<std::int32_t>(LoadLE32(h + 12));
    const std::uint32_t bits = LoadLE32(h + 16);
    const std::uint32_t inflated = LoadLE32(h + 24);

    PIXELFORMAT format;
    std::size_t paletteBytes = 0;
    if (bits == 8) {
        format = PF_A8P8;
        paletteBytes = kPaletteBytes;
    } else if (bits == 24) {
        format = PF_R8G8B8;
    } else if (bits == 32) {
        format = PF_A8R8G8B8;
    } else {
        return kNotRead;
    }
    if (!IsSurfaceSizeAllowed(width, height)) return kSizeRefused;
    const std::uint64_t needed = paletteBytes + PackedSurfaceBytes(width, height, bits);
    const std::uint64_t body = bytes.size() - kHeaderSize;
    // The body length must fit the 32-bit argument of Decompress. For 64 x 64 pixels of 32 bits,
    // 16384 bytes are needed and a stated size from 16384 to 20480 passes, provided the body is
    // long enough to inflate that far.
    if (body > UINT32_MAX || inflated < needed || inflated > needed + kInflatedSlack ||
        inflated > body * CCompressZlib::kMaxInflateRatio + 64) {
        return kSizeRefused;
    }

    auto block = std::make_shared_for_overwrite<std::uint8_t[]>(inflated);
    int produced = 0;
    CCompressZlib zlib;
    if (zlib.Decompress(h + kHeaderSize, static_cast<std::uint32_t>(body), block.get(), inflated,
                        produced) != 0) {
        return kBodyDamaged;
    }
    // The block was allocated without being cleared, so a stream that ends early would leave
    // pixels with undefined content.
    if (static_cast<std::uint64_t>(produced) < needed) return kSizeRefused;
    Keep(std::move(block), paletteBytes != 0, width, height, format);
    return 0;
}

int CImageFileQGF::Save(const std::string&) { return SaveNotBuilt(); }

}  // namespace QelSDK
