/*
 * Turns the bytes of a bitmap file into pixel rows held exactly as the file lays them out, and
 * writes such rows back without rearranging them. Load and Create both begin with Release and fill
 * the pixels only once format and size are accepted, so a refusal leaves an image that counts as
 * not created. Lock and Save then work from the same pixels and palette. Both ways of filling the
 * image take their row length from BitmapPitch, so Save can write either in one piece.
 */
#include "QelSDK/Graphic/ImageFile/QelImageFileBitmap.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "QelSDK/Auxiliary/FileIO/QelFileWrite.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelLittleEndian.h"
#include "QelSDK/Graphic/ImageFile/QelByteReader.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceSize.h"

namespace QelSDK {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;  // V4 and V5 headers are longer

// Rows are brought up to a multiple of 4 bytes.
std::int64_t BitmapPitch(std::int64_t width, std::uint32_t bits) {
    // Adding 3 and clearing the low two bits rounds up: 3 pixels of 24 bits are 9 bytes and give
    // 12, while 4 pixels of 8 bits stay at 4.
    return (static_cast<std::int64_t>(bits) * width / 8 + 3) & ~std::int64_t{3};
}

}  // namespace

int CImageFileBitmap::Create(int width, int height, PIXELFORMAT format) {
    Release();
    const std::uint32_t bits = GetPixelFormatBits(format);
    if (bits == 0 || !IsSurfaceSizeAllowed(width, height)) return 1;
    pitch_ = static_cast<int>(BitmapPitch(width, bits));
    pixels_.assign(static_cast<std::size_t>(pitch_) * height, 0);
    // Save writes kPaletteBytes from this vector for an 8-bit image, so it has to be full size
    // even before a colour is set.
    if (bits == 8) palette_.assign(kPaletteBytes, 0);
    SetShape(width, height, format);
    return 0;
}

// Emptying pixels_ is what makes IsCreated false; the width, height and format keep their old
// values.
void CImageFileBitmap::Release() {
    pixels_.clear();
    pixels_.shrink_to_fit();
    palette_.clear();
}

int CImageFileBitmap::Lock(std::shared_ptr<ISurfaceBufferInfo>& info) {
    // Passes true where the top-down readers pass false, because the rows here run bottom first.
    return HandOut(info, pixels_.data(), palette_.empty() ? nullptr : palette_.data(), pitch_,
                   true);
}

int CImageFileBitmap::Probe(const ImageBytes& bytes) {
    if (bytes.size() < kFileHeaderSize) return 1;
    return bytes[0] == 'B' && bytes[1] == 'M' ? 0 : 2;
}

int CImageFileBitmap::Load(const ImageBytes& bytes) {
    Release();
    const std::uint8_t* b = bytes.data();
    if (bytes.size() < kFileHeaderSize) return kFileHeaderShort;
    if (b[0] != 'B' || b[1] != 'M') return kNotBitmap;
    // The fixed fields read below end at byte 50, so these 54 bytes cover them all.
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize) return kInfoHeaderShort;
    const std::uint32_t pixelOffset = LoadLE32(b + 10);
    const std::uint32_t infoSize = LoadLE32(b + 14);
    const std::int32_t width = static_cast<std::int32_t>(LoadLE32(b + 18));
    const std::int32_t height = static_cast<std::int32_t>(LoadLE32(b + 22));
    const std::uint32_t bits = LoadLE16(b + 28);
    const std::uint32_t compression = LoadLE32(b + 30);
    const std::uint32_t colorsUsed = LoadLE32(b + 46);
    if (infoSize < kInfoHeaderSize) return kNotRead;  // the old 12-byte header
    // Summed in 64 bits, since a header size near 0xFFFFFFFF would wrap in 32 and pass the check
    // against the file size.
    const std::uint64_t headersEnd = kFileHeaderSize + std::uint64_t{infoSize};
    if (headersEnd > bytes.size()) return kInfoHeaderShort;
    if (compression != 0) return kNotRead;  // run-length and bit-field files

    PIXELFORMAT format;
    if (bits == 8) {
        format = PF_P8;
    } else if (bits == 24) {
        format = PF_R8G8B8;
    } else if (bits == 32) {
        AssertReport(QEL_HERE, true, SJIS("32Bit ビットマップは仕様外です"));
        format = PF_A8R8G8B8;
    } else {
        AssertReport(QEL_HERE, true, SJIS("識別できないピクセルフォーマットです"));
        return kNotRead;
    }
    // A negative height (rows top-down) is refused here too.
    if (!IsSurfaceSizeAllowed(width, height)) return kNotRead;

    std::uint64_t paletteEnd = headersEnd;
    if (bits == 8) {
        const std::uint32_t count = colorsUsed == 0 ? kPaletteEntries : colorsUsed;
        if (count > kPaletteEntries) return kPaletteShort;
        // With a 40-byte header and 16 colours this comes to 54 + 64 = 118, which is where the
        // rows start if the stored offset is below 54.
        paletteEnd += std::uint64_t{count} * 4;
        if (paletteEnd > bytes.size()) return kPaletteShort;
        // Always 256 entries, so that no index reads past the palette.
        palette_.assign(kPaletteBytes, 0);
        std::memcpy(palette_.data(), b + headersEnd, std::size_t{count} * 4);
    }

    // The stored offset places the rows; one pointing into the headers is
    // taken to mean "right after the palette".
    const std::uint64_t start = pixelOffset >= headersEnd ? pixelOffset : paletteEnd;
    const std::int64_t pitch = BitmapPitch(width, bits);
    const std::uint64_t size = static_cast<std::uint64_t>(pitch) * height;
    // start is compared first, so that the subtraction cannot wrap below zero.
    if (start > bytes.size() || size > bytes.size() - start) {
        // Release emptied the palette, but it may have been filled since, and a failed load must
        // leave nothing behind.
        palette_.clear();
        return kPixelsShort;
    }
    pixels_.assign(b + start, b + start + size);
    SetShape(width, height, format);
    pitch_ = static_cast<int>(pitch);
    return 0;
}

int CImageFileBitmap::Save(const std::string& path) {
    if (!CheckCreated()) return 1;
    const std::uint32_t bits = GetPixelFormatBits(format_);
    const bool hasTable = bits == 8;
    const std::uint32_t offset = static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize) +
                                 (hasTable ? kPaletteBytes : 0);
    // Zeroed, so the fields not set below are written as 0; compression is one of them, and Load
    // accepts no other value there.
    std::array<std::uint8_t, kFileHeaderSize + kInfoHeaderSize> header{};
    std::uint8_t* h = header.data();
    h[0] = 'B';
    h[1] = 'M';
    // A 3 x 2 image at 24 bits has 2 rows of 12 bytes: the offset is 54 and the file size 78.
    StoreLE32(h + 2, offset + static_cast<std::uint32_t>(pixels_.size()));
    StoreLE32(h + 10, offset);
    StoreLE32(h + 14, kInfoHeaderSize);
    StoreLE32(h + 18, static_cast<std::uint32_t>(width_));
    StoreLE32(h + 22, static_cast<std::uint32_t>(height_));
    StoreLE16(h + 26, 1);
    StoreLE16(h + 28, static_cast<std::uint16_t>(bits));
    StoreLE32(h + 46, hasTable ? kPaletteEntries : 0);

    CFileWrite file;
    if (file.Open(path, 0) != 0) return 1;
    const int pixelBytes = static_cast<int>(pixels_.size());
    bool written =
        file.Write(h, static_cast<int>(header.size())) == static_cast<int>(header.size());
    if (written && hasTable) written = file.Write(palette_.data(), kPaletteBytes) == kPaletteBytes;
    if (written) written = file.Write(pixels_.data(), pixelBytes) == pixelBytes;
    // A failed write leaves the earlier file in place when the writer closes.
    const bool closed = file.Close() == 0;
    return written && closed ? 0 : 1;
}

}  // namespace QelSDK
