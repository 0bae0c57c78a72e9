/*
 * Turns an uncompressed true-colour TGA held in memory into one packed pixel buffer, copied
 * without converting the bytes. Load empties the buffer first and fills it only after each header
 * check has passed, so a refused file leaves the reader not created. Lock then exposes that same
 * buffer together with the row order Load noted, so its pointer lasts only until the next Load or
 * Release.
 */
#include "QelSDK/Graphic/ImageFile/QelImageFileTarga.h"

#include <cstring>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/ImageFile/QelByteReader.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceSize.h"

namespace QelSDK {
namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kFooterSize = 26;
constexpr char kSignature[] = "TRUEVISION-XFILE";
constexpr std::uint8_t kTypeTrueColor = 2;
constexpr std::uint8_t kTypeTrueColorRle = 10;
constexpr std::uint8_t kOriginTop = 0x20;

}  // namespace

int CImageFileTarga::Create(int, int, PIXELFORMAT) { return CreateNotBuilt(); }

void CImageFileTarga::Release() {
    pixels_.clear();
    pixels_.shrink_to_fit();
}

int CImageFileTarga::Lock(std::shared_ptr<ISurfaceBufferInfo>& info) {
    return HandOut(info, pixels_.data(), nullptr, PackedPitch(), !topDown_);
}

int CImageFileTarga::Probe(const ImageBytes& bytes) {
    // The last 26 bytes hold two four-byte offsets, the 16-character signature at byte 8, then '.'
    // and a zero. Load does not look at this footer.
    if (bytes.size() < kFooterSize) return 1;
    const std::uint8_t* footer = bytes.data() + bytes.size() - kFooterSize;
    if (std::memcmp(footer + 8, kSignature, 16) != 0) return kNoFooter;
    if (footer[24] != '.' || footer[25] != 0) return kBadFooterEnd;
    return 0;
}

int CImageFileTarga::Load(const ImageBytes& bytes) {
    Release();
    if (bytes.size() < kHeaderSize) return kHeaderShort;
    const std::uint8_t* h = bytes.data();
    const std::uint8_t idLength = h[0];
    const std::uint8_t mapType = h[1];
    const std::uint8_t type = h[2];
    const std::uint32_t mapLength = LoadLE16(h + 5);
    const std::uint32_t mapEntryBits = h[7];
    const int width = LoadLE16(h + 12);
    const int height = LoadLE16(h + 14);
    const std::uint32_t bits = h[16];
    const std::uint8_t descriptor = h[17];

    if (type == kTypeTrueColorRle) {
        LogMessage(QEL_HERE, 0, SJIS("TGAの圧縮ファイルはサポートしていません"));
        return kCompressed;
    }
    if (type != kTypeTrueColor) {
        AssertReport(QEL_HERE, true, SJIS("ファイルフォーマットが不明です"));
        return kNotRead;
    }
    PIXELFORMAT format;
    if (bits == 16) {
        format = PF_X1R5G5B5;
    } else if (bits == 24) {
        format = PF_R8G8B8;
    } else if (bits == 32) {
        format = PF_A8R8G8B8;
    } else {
        return kNotRead;
    }
    if (!IsSurfaceSizeAllowed(width, height)) return kSizeRefused;

    // The pixels follow the identification field and any colour map.
    std::uint64_t start = kHeaderSize + idLength;
    // Entry bits round up to whole bytes: 256 entries of 24 bits take 768 bytes, so with no
    // identification field the pixels start at 18 + 768 = 786.
    if (mapType != 0) start += std::uint64_t{mapLength} * ((mapEntryBits + 7) / 8);
    const std::uint64_t size = PackedSurfaceBytes(width, height, bits);
    // The first test keeps the subtraction in the second from wrapping below zero.
    if (start > bytes.size() || size > bytes.size() - start) return kPixelsShort;
    pixels_.assign(h + start, h + start + size);
    SetShape(width, height, format);
    topDown_ = (descriptor & kOriginTop) != 0;
    return 0;
}

int CImageFileTarga::Save(const std::string&) { return SaveNotBuilt(); }

}  // namespace QelSDK
