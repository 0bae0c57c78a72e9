/*
 * Loads DDS files whose pixels can be kept just as stored, either as plain rows or as compressed
 * 4x4 blocks. Load checks the fixed header, has FormatOf match the pixel format to an engine
 * format, works out how many bytes the picture needs and copies them from behind the header. Lock
 * derives the row size again from the stored shape, so it must follow the same block rules as
 * Load. Blank images and saving are not offered.
 */
#include "QelSDK/Graphic/ImageFile/QelImageFileDirectDrawSurface.h"

#include <cstring>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/ImageFile/QelByteReader.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceSize.h"

namespace QelSDK {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::uint32_t kAlphaPixels = 0x1;
constexpr std::uint32_t kFourCC = 0x4;
constexpr std::uint32_t kRgb = 0x40;

struct DdsPixelFormat {
    std::uint32_t flags;
    // Points into the bytes of the file being loaded, so it is valid only as long as they are.
    const std::uint8_t* fourCC;  // four characters
    std::uint32_t bits, r, g, b, a;
};

bool Masks(const DdsPixelFormat& f, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return f.r == r && f.g == g && f.b == b;
}

// Only layouts that are one of the engine's formats bit for bit; readers
// do not convert.
PIXELFORMAT FormatOf(const DdsPixelFormat& f) {
    // The RGB flag is tested first, so a file that sets both flags is judged by its masks alone.
    if (f.flags & kRgb) {
        const bool alpha = (f.flags & kAlphaPixels) != 0;
        switch (f.bits) {
            case 32:
                if (!Masks(f, 0x00FF0000, 0x0000FF00, 0x000000FF)) return PF_NONE;
                if (!alpha) return PF_X8R8G8B8;
                return f.a == 0xFF000000 ? PF_A8R8G8B8 : PF_NONE;
            case 24:
                return Masks(f, 0xFF0000, 0x00FF00, 0x0000FF) ? PF_R8G8B8 : PF_NONE;
            case 16:
                if (Masks(f, 0x0F00, 0x00F0, 0x000F)) return PF_A4R4G4B4;
                if (Masks(f, 0xF800, 0x07E0, 0x001F)) return PF_R5G6B5;
                if (Masks(f, 0x7C00, 0x03E0, 0x001F)) {
                    return f.a == 0x8000 ? PF_A1R5G5B5 : PF_X1R5G5B5;
                }
                return PF_NONE;
            default:
                return PF_NONE;
        }
    }
    if ((f.flags & kFourCC) && std::memcmp(f.fourCC, "DXT", 3) == 0 && f.fourCC[3] >= '1' &&
        f.fourCC[3] <= '5') {
        // Relies on PF_DXT1 to PF_DXT5 being consecutive: '3' gives PF_DXT1 + 2.
        return static_cast<PIXELFORMAT>(PF_DXT1 + (f.fourCC[3] - '1'));
    }
    return PF_NONE;
}

bool IsBlockFormat(PIXELFORMAT f) { return f >= PF_DXT1 && f <= PF_DXT5; }

// Bytes of one row of 4x4 blocks, and the number of such rows.
std::uint64_t BlockRowBytes(std::int64_t width, PIXELFORMAT f) {
    // A partly covered block still takes a whole one: a width of 5 makes 2 blocks, which is 16
    // bytes a row in DXT1 and 32 in the others.
    return static_cast<std::uint64_t>((width + 3) / 4) * (f == PF_DXT1 ? 8 : 16);
}
std::int64_t BlockRows(std::int64_t height) { return (height + 3) / 4; }

}  // namespace

int CImageFileDirectDrawSurface::Create(int, int, PIXELFORMAT) { return 1; }

void CImageFileDirectDrawSurface::Release() {
    pixels_.clear();
    pixels_.shrink_to_fit();
}

int CImageFileDirectDrawSurface::Lock(std::shared_ptr<ISurfaceBufferInfo>& info) {
    if (IsBlockFormat(format_)) {
        // The pitch here spans a row of blocks, and the row count is passed as well because it
        // differs from the pixel height: a height of 6 has 2 block rows.
        return HandOut(info, pixels_.data(), nullptr,
                       static_cast<int>(BlockRowBytes(width_, format_)), false,
                       static_cast<int>(BlockRows(height_)));
    }
    return HandOut(info, pixels_.data(), nullptr, PackedPitch(), false);
}

int CImageFileDirectDrawSurface::Probe(const ImageBytes& bytes) {
    if (bytes.size() < kHeaderSize) return 1;
    return std::memcmp(bytes.data(), "DDS ", 4) == 0 ? 0 : 2;
}

int CImageFileDirectDrawSurface::Load(const ImageBytes& bytes) {
    Release();
    const std::uint8_t* h = bytes.data();
    if (bytes.size() < 4 || std::memcmp(h, "DDS ", 4) != 0) return kNotDds;
    // Covers every header field read below, and keeps the later subtraction of kHeaderSize from
    // wrapping.
    if (bytes.size() < kHeaderSize) return kHeaderShort;
    const std::int32_t height = static_cast<std::int32_t>(LoadLE32(h + 12));
    const std::int32_t width = static_cast<std::int32_t>(LoadLE32(h + 16));
    const DdsPixelFormat pf{LoadLE32(h + 80), h + 84,           LoadLE32(h + 88),
                            LoadLE32(h + 92), LoadLE32(h + 96), LoadLE32(h + 100),
                            LoadLE32(h + 104)};
    const PIXELFORMAT format = FormatOf(pf);
    if (format == PF_NONE) return kUnknownFormat;
    if (!IsSurfaceSizeAllowed(width, height)) return kSizeRefused;
    const std::uint64_t size = IsBlockFormat(format)
                                   ? BlockRowBytes(width, format) * BlockRows(height)
                                   : PackedSurfaceBytes(width, height, GetPixelFormatBits(format));
    if (size > bytes.size() - kHeaderSize) return kPixelsShort;
    // Copies only the first picture; bytes after it, such as smaller mip levels, are ignored.
    pixels_.assign(h + kHeaderSize, h + kHeaderSize + size);
    SetShape(width, height, format);
    return 0;
}

// Answers 1 whether or not an image is loaded, and writes nothing to the path.
int CImageFileDirectDrawSurface::Save(const std::string&) {
    CheckCreated();
    return 1;
}

}  // namespace QelSDK
