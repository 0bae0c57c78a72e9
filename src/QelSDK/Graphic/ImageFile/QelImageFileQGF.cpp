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

// No zlib stream inflates to more than about 1032 times its own size.
constexpr std::uint64_t kMaxInflateRatio = 1032;

}  // namespace

bool CImageFileQGF::CheckCreated() const {
    AssertReport(QEL_HERE, !block_, SJIS("まだ作成されていません"));
    return block_ != nullptr;
}

int CImageFileQGF::GetWidth() const {
    CheckCreated();
    return width_;
}

int CImageFileQGF::GetHeight() const {
    CheckCreated();
    return height_;
}

PIXELFORMAT CImageFileQGF::GetFormat() const {
    CheckCreated();
    return format_;
}

int CImageFileQGF::Create(int, int, PIXELFORMAT) {
    AssertReport(QEL_HERE, true, SJIS("未実装です"));
    return 1;
}

void CImageFileQGF::Release() {
    block_.reset();
    pixels_ = nullptr;
    palette_ = nullptr;
}

int CImageFileQGF::Lock(std::shared_ptr<ISurfaceBufferInfo>& info) {
    if (!CheckCreated()) return 1;
    const int pitch = static_cast<int>(PackedSurfaceBytes(width_, 1, GetPixelFormatBits(format_)));
    info = std::make_shared<ISurfaceBufferInfoNormal>(pixels_, palette_, width_, height_, format_,
                                                      pitch);
    return 0;
}

int CImageFileQGF::Unlock() {
    CheckCreated();
    return 0;
}

int CImageFileQGF::Probe(const ImageBytes& bytes) {
    if (bytes.size() < kHeaderSize) return 1;
    return std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) == 0 ? 0 : 2;
}

std::shared_ptr<IImageFile> CImageFileQGF::Create() { return std::make_shared<CImageFileQGF>(); }

int CImageFileQGF::Load(const ImageBytes& bytes) {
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
    if (body > UINT32_MAX || inflated < needed || inflated > body * kMaxInflateRatio + 64) {
        return kSizeRefused;
    }

    auto block = std::make_shared_for_overwrite<std::uint8_t[]>(inflated);
    int produced = 0;
    CCompressZlib zlib;
    if (zlib.Decompress(h + kHeaderSize, static_cast<std::uint32_t>(body), block.get(), inflated,
                        produced) != 0) {
        return kBodyDamaged;
    }
    if (static_cast<std::uint64_t>(produced) < needed) return kSizeRefused;
    block_ = std::move(block);
    palette_ = paletteBytes ? block_.get() : nullptr;
    pixels_ = block_.get() + paletteBytes;
    width_ = width;
    height_ = height;
    format_ = format;
    return 0;
}

int CImageFileQGF::Save(const std::string&) {
    AssertReport(QEL_HERE, true, SJIS("未実装です"));
    CheckCreated();
    return 1;
}

}  // namespace QelSDK
