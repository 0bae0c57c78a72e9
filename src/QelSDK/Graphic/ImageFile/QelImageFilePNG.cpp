/*
 * Moves PNG data between memory and one packed pixel block by way of libpng. Load checks the
 * signature, reads the header, refuses what it cannot hold, and only then allocates and decodes; a
 * failed load leaves the object empty. Save encodes into a memory buffer and writes the file as
 * its last step. The helpers that run libpng set their own jump target and return false on an
 * error, while Load and Save own the buffers and destroy the libpng structs on success and failure
 * alike.
 */
#include "QelSDK/Graphic/ImageFile/QelImageFilePNG.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "QelSDK/Auxiliary/Compress/QelCompressZlib.h"
#include "QelSDK/Auxiliary/FileIO/QelFileWrite.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceSize.h"

namespace QelSDK {
namespace {

// libpng reports errors by a long jump back to the setjmp of the call that
// is running. The functions holding a setjmp, and the records they share
// with libpng's callbacks, have no objects with destructors, so the jump
// skips none.

void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

void ReadFromBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // The offset never passes the size, so the subtraction cannot wrap. With size 100 and offset
    // 90, a request for 20 bytes exceeds the 10 left and ends the decode.
    if (count > source->size - source->offset) png_error(png, "truncated");
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

struct PngHeader {
    png_uint_32 width, height;
    int depth, colorType, interlace;
};

bool ReadPngHeader(png_structp png, png_infop info, PngHeader* header) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_get_IHDR(png, info, &header->width, &header->height, &header->depth, &header->colorType,
                 &header->interlace, nullptr, nullptr);
    return true;
}

// Reads the rows into `pixels` (blue first) and the palette's colours into
// `palette` when it is not null.
bool ReadPngPixels(png_structp png, png_infop info, std::uint8_t* palette, std::uint8_t* pixels,
                   std::size_t pitch, png_uint_32 height) {
    if (setjmp(png_jmpbuf(png))) return false;
    // The swap must be requested before png_read_update_info, which settles the row layout. It
    // leaves palette entries alone, so those are reordered by hand below.
    png_set_bgr(png);
    png_read_update_info(png, info);
    // Rows are written at multiples of the caller's pitch, so any other row size has to stop here,
    // before the first write.
    if (png_get_rowbytes(png, info) != pitch) return false;
    png_colorp entries = nullptr;
    int count = 0;
    // A file may list fewer than kPaletteEntries colours; the remaining entries keep the zeros
    // Load put there.
    if (palette && png_get_PLTE(png, info, &entries, &count)) {
        for (int i = 0; i < count && i < kPaletteEntries; ++i) {
            palette[4 * i] = entries[i].blue;
            palette[4 * i + 1] = entries[i].green;
            palette[4 * i + 2] = entries[i].red;
            palette[4 * i + 3] = 255;
        }
    }
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, pixels + y * pitch, nullptr);
    return true;
}

// The encoded file goes into a buffer reserved beforehand for the largest
// file the image can give, so that nothing allocates under libpng.
struct PngSink {
    std::vector<std::uint8_t>* bytes;
};

void WriteToBytes(png_structp png, png_bytep data, png_size_t count) {
    std::vector<std::uint8_t>& bytes = *static_cast<PngSink*>(png_get_io_ptr(png))->bytes;
    // Room is measured against the reserved capacity, so the insert never reallocates. Output
    // beyond it becomes a libpng error and a failed Save.
    if (count > bytes.capacity() - bytes.size()) png_error(png, "too large");
    bytes.insert(bytes.end(), data, data + count);
}
void FlushNothing(png_structp) {}

struct PngImage {
    const std::uint8_t* pixels;
    std::size_t pitch;
    png_uint_32 width, height;
    bool alpha;
    std::uint8_t* opaqueRow;  // a row to copy into with alpha 255, or null
};

bool WritePngImage(png_structp png, png_infop info, const PngImage* image) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, image->width, image->height, 8,
                 image->alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_8 significant{};
    significant.red = significant.green = significant.blue = 8;
    significant.alpha = image->alpha ? 8 : 0;
    png_set_sBIT(png, info, &significant);
    png_write_info(png, info);
    // Rows lie blue first in memory while PNG stores red first; the swap has to be set before the
    // first row is written.
    png_set_bgr(png);
    for (png_uint_32 y = 0; y < image->height; ++y) {
        const std::uint8_t* row = image->pixels + y * image->pitch;
        if (image->opaqueRow) {
            // The row is copied because the source image must keep its own unused bytes. For two
            // pixels the pitch is 8, and bytes 3 and 7 of the copy become 255.
            std::memcpy(image->opaqueRow, row, image->pitch);
            for (std::size_t x = 3; x < image->pitch; x += 4) image->opaqueRow[x] = 255;
            row = image->opaqueRow;
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

int CImageFilePNG::Create(int width, int height, PIXELFORMAT format) {
    Release();
    const std::uint32_t bits = GetPixelFormatBits(format);
    if (bits == 0 || !IsSurfaceSizeAllowed(width, height)) return 1;
    const std::size_t size = PackedSurfaceBytes(width, height, bits);
    // This form of make_shared zeroes the array. Load uses the form that does not, since it fills
    // the block itself.
    Keep(std::make_shared<std::uint8_t[]>(size), false, width, height, format);
    return 0;
}

int CImageFilePNG::Probe(const ImageBytes& bytes) {
    if (bytes.size() < 8) return 1;
    return png_sig_cmp(bytes.data(), 0, 8) == 0 ? 0 : 2;
}

int CImageFilePNG::Load(const ImageBytes& bytes) {
    Release();
    if (Probe(bytes) != 0) return kNotPng;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) return kDamaged;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return kDamaged;
    }
    // libpng keeps the address of this record, so it must live until png_destroy_read_struct
    // below.
    PngSource source{bytes.data(), bytes.size(), 0};
    png_set_read_fn(png, &source, ReadFromBytes);
    // A side beyond this limit already fails inside png_read_info and comes back as kDamaged;
    // kSizeRefused is left for sizes that pass here but not IsSurfaceSizeAllowed.
    png_set_user_limits(png, kMaxSurfaceSide, kMaxSurfaceSide);

    int result = 0;
    PngHeader header{};
    std::shared_ptr<std::uint8_t[]> block;
    std::uint8_t* palette = nullptr;
    std::uint32_t bits = 0;
    PIXELFORMAT format = PF_NONE;
    if (!ReadPngHeader(png, info, &header)) {
        result = kDamaged;
    } else if (header.depth != 8) {
        result = kNot8Bit;
    } else if (header.interlace != PNG_INTERLACE_NONE) {
        result = kInterlaced;
    } else if (!(header.colorType & PNG_COLOR_MASK_COLOR)) {
        // Palette, RGB and RGB with alpha all carry the colour bit, so this branch takes grey and
        // grey with alpha.
        result = kNoColour;
    } else if (!IsSurfaceSizeAllowed(header.width, header.height)) {
        result = kSizeRefused;
    } else {
        if (header.colorType & PNG_COLOR_MASK_PALETTE) {
            format = PF_P8;
        } else if (header.colorType & PNG_COLOR_MASK_ALPHA) {
            format = PF_A8R8G8B8;
        } else {
            format = PF_R8G8B8;
        }
        bits = GetPixelFormatBits(format);
        const std::size_t pitch = PackedSurfaceBytes(header.width, 1, bits);
        // No zlib stream inflates past its bounded ratio, so a file that is
        // too short for its pixels is refused before the allocation.
        const std::uint64_t raw = std::uint64_t{header.height} * (pitch + 1);
        if (raw > std::uint64_t{bytes.size()} * CCompressZlib::kMaxInflateRatio) {
            result = kDamaged;
        } else {
            // A palette shares the block with the pixels and stands in front of them; Keep is told
            // of it by its second argument.
            const std::size_t paletteBytes = format == PF_P8 ? kPaletteBytes : 0;
            block = std::make_shared_for_overwrite<std::uint8_t[]>(paletteBytes +
                                                                   pitch * header.height);
            if (paletteBytes) {
                palette = block.get();
                std::memset(palette, 0, paletteBytes);
            }
            if (!ReadPngPixels(png, info, palette, block.get() + paletteBytes, pitch,
                               header.height)) {
                result = kDamaged;
            }
        }
    }
    // Every branch above falls through to here instead of returning, so the libpng structs are
    // freed whatever the result.
    png_destroy_read_struct(&png, &info, nullptr);
    if (result != 0) return result;
    Keep(std::move(block), palette != nullptr, static_cast<int>(header.width),
         static_cast<int>(header.height), format);
    return 0;
}

int CImageFilePNG::Save(const std::string& path) {
    if (!CheckCreated()) return 1;
    if (format_ != PF_A8R8G8B8 && format_ != PF_X8R8G8B8 && format_ != PF_R8G8B8) {
        AssertReport(QEL_HERE, true, SJIS("対応していません %d"), static_cast<int>(format_));
        return 1;
    }
    const std::size_t pitch = PackedSurfaceBytes(width_, 1, GetPixelFormatBits(format_));
    // The unused byte of X8R8G8B8 is no alpha: it is written opaque.
    std::vector<std::uint8_t> opaqueRow(format_ == PF_X8R8G8B8 ? pitch : 0);
    std::vector<std::uint8_t> encoded;
    const std::size_t raw = (pitch + 1) * static_cast<std::size_t>(height_);
    // For 100 x 100 pixels of 32 bits the pitch is 400, raw is 401 * 100 = 40100, and 40100 + 626
    // + 4096 = 44822 bytes are reserved.
    encoded.reserve(raw + raw / 64 + 4096);  // stored deflate blocks and chunk frames
    PngSink sink{&encoded};
    const PngImage image{pixels_,
                         pitch,
                         static_cast<png_uint_32>(width_),
                         static_cast<png_uint_32>(height_),
                         format_ != PF_R8G8B8,
                         opaqueRow.empty() ? nullptr : opaqueRow.data()};

    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) return 1;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return 1;
    }
    png_set_write_fn(png, &sink, WriteToBytes, FlushNothing);
    // The vectors stay in this function, outside the one that holds the setjmp, so they are
    // destroyed normally even after a libpng error.
    const bool encodedWhole = WritePngImage(png, info, &image);
    png_destroy_write_struct(&png, &info);
    if (!encodedWhole) return 1;
    return CFileWrite::WriteFile(path, encoded.data(), static_cast<int>(encoded.size())) == 0 ? 0
                                                                                              : 1;
}

}  // namespace QelSDK
