// PNG decoding through the engine's reader against bare libpng on the same
// file. The counter `vs_libpng` is libpng's time over the reader's (the
// goal is at least 0.9).
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "../tests/imagefiles/PngEncoder.h"
#include "QelSDK/Graphic/ImageFile/QelImageFilePNG.h"

namespace {

// A 640 x 480 picture with gradients and noise, as a background would be.
std::vector<std::uint8_t> MakeFile(int colorType, int channels) {
    // `channels` must agree with `colorType`: 3 for RGB, 4 for RGB with alpha.
    imagetest::PngRecipe recipe;
    recipe.width = 640, recipe.height = 480, recipe.colorType = colorType;
    recipe.rows.resize(640 * 480 * channels);
    // The fixed seed gives the same picture, and so the same work, in every run.
    std::uint32_t noise = 12345;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            noise = noise * 1103515245 + 12345;
            std::uint8_t* p = &recipe.rows[(y * 640 + x) * channels];
            // The top three bits of the noise add 0 to 7. At x = 639 the sum is at most 213 + 7 =
            // 220, so the byte doesn't wrap.
            p[0] = static_cast<std::uint8_t>(x / 3 + (noise >> 29));
            p[1] = static_cast<std::uint8_t>(y / 2);
            p[2] = static_cast<std::uint8_t>((x + y) / 5);
            if (channels == 4) p[3] = static_cast<std::uint8_t>(255 - y / 2);
        }
    }
    return imagetest::EncodePng(recipe);
}

struct Source {
    const std::uint8_t* data;
    std::size_t size, offset;
};

void Read(png_structp png, png_bytep out, png_size_t n) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    // libpng expects exactly `n` bytes or an error. png_error doesn't return: it jumps back to the
    // setjmp in DecodeBare, so the copy below is never reached with too few bytes.
    if (n > s->size - s->offset) png_error(png, "truncated");
    std::memcpy(out, s->data + s->offset, n);
    s->offset += n;
}

// What a program would write with libpng alone: the same transformation
// (blue first) into one block of rows.
bool DecodeBare(const std::vector<std::uint8_t>* file, std::vector<std::uint8_t>* pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Errors in the libpng calls below land here. `png` and `info` are set before setjmp and not
    // changed until they are destroyed, so both are still valid for the cleanup. The pixel vector
    // belongs to the caller, so the jump skips no destructor of it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    Source source{file->data(), file->size(), 0};
    png_set_read_fn(png, &source, Read);
    png_read_info(png, info);
    png_set_bgr(png);
    png_read_update_info(png, info);
    // The row size is right only after png_read_update_info has applied the transformation. An RGB
    // row takes 640 * 3 = 1920 bytes.
    const std::size_t pitch = png_get_rowbytes(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    pixels->resize(pitch * height);
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, pixels->data() + y * pitch, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void PngLoad(benchmark::State& state) {
    const bool alpha = state.range(0) != 0;
    const std::vector<std::uint8_t> file =
        MakeFile(alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, alpha ? 4 : 3);
    using Clock = std::chrono::steady_clock;
    Clock::duration engine{}, bare{};
    // Kept across iterations, so the bare side allocates its pixels only in the first one.
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The image is built inside the engine's timed span but destroyed at the end of the
        // iteration, after `t2`, so releasing it counts for neither side.
        QelSDK::CImageFilePNG image;
        if (image.Load(file) != 0) state.SkipWithError("the reader refused the file");
        const auto t1 = Clock::now();
        DecodeBare(&file, &pixels);
        const auto t2 = Clock::now();
        engine += t1 - t0;
        bare += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["vs_libpng"] =
        std::chrono::duration<double>(bare).count() / std::chrono::duration<double>(engine).count();
    // Counts decoded pixel bytes, not the size of the compressed file: 921600 per iteration for
    // RGB.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 640 * 480 *
                            (alpha ? 4 : 3));
}

}  // namespace

// Argument 0 runs the RGB picture, 1 the one with alpha. The reported time is the engine's alone,
// as set by SetIterationTime.
BENCHMARK(PngLoad)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
