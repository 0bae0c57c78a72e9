#pragma once
// PNG files for the tests, made with libpng itself in any colour type, bit
// depth and interlace, and a way to rewrite the header's size fields.

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace imagetest {

struct PngRecipe {
    int width = 3, height = 2;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlace = false;
    std::vector<std::uint8_t> rows;     // packed rows as PNG orders them (red first)
    std::vector<std::uint8_t> palette;  // red, green, blue per entry
};

inline void AppendPng(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

inline bool EncodePngInto(const PngRecipe* s, std::vector<std::uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendPng, nullptr);
    png_set_IHDR(png, info, s->width, s->height, s->bitDepth, s->colorType,
                 s->interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!s->palette.empty()) {
        png_color colors[256];
        const int count = static_cast<int>(s->palette.size() / 3);
        for (int i = 0; i < count; ++i) {
            colors[i] = {s->palette[3 * i], s->palette[3 * i + 1], s->palette[3 * i + 2]};
        }
        png_set_PLTE(png, info, colors, count);
    }
    png_write_info(png, info);
    const std::size_t pitch = png_get_rowbytes(png, info);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < s->height; ++y) {
            png_write_row(png, const_cast<png_bytep>(s->rows.data() + y * pitch));
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

inline std::vector<std::uint8_t> EncodePng(const PngRecipe& recipe) {
    std::vector<std::uint8_t> out;
    out.reserve(1 << 16);
    EncodePngInto(&recipe, &out);
    return out;
}

// Rewrites width and height in the header chunk, with its checksum.
inline void SetPngSize(std::vector<std::uint8_t>& file, std::uint32_t width, std::uint32_t height) {
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    put(29, static_cast<std::uint32_t>(crc32(0, file.data() + 12, 17)));
}

}  // namespace imagetest
