// Writes the demo game's movie, played after script 10:
//   make_demo_movie OUT_FILE
// four seconds of 640 x 480 MPEG-1 at 25 frames a second with MP2 sound in
// an MPEG program stream: a sun rising over hills on a sky that brightens.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "../tests/common/MovieFixtures.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kFrames = 100;

struct Yuv {
    double y, u, v;
};

// Maps 0 to 255 RGB to video-range values: black gives (16, 128, 128) and white about (235, 128,
// 128), since the chroma weights cancel out for greys.
Yuv FromRgb(double r, double g, double b) {
    return {16 + 0.2568 * r + 0.5041 * g + 0.0979 * b, 128 - 0.1482 * r - 0.2910 * g + 0.4392 * b,
            128 + 0.4392 * r - 0.3678 * g - 0.0714 * b};
}

// Clamps before the cast, because converting an out-of-range double to a byte is undefined.
// Fractions are cut off, not rounded.
std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// The colour of a pixel of picture `frame`.
Yuv Pixel(int x, int y, int frame) {
    const double t = static_cast<double>(frame) / (kFrames - 1);
    // y grows downwards, so the sun climbs from 400 to 140 as t goes from 0 to 1. In frame 0 its
    // top is at 354 while the hill line at x = 320 is near 317; the hill test comes first and
    // hides it.
    const double sunX = 320, sunY = 400 - 260 * t, sunR = 46;
    const double hill = 360 + 30 * std::sin(x * 0.013) + 18 * std::sin(x * 0.031 + 1.0);
    if (y > hill) return FromRgb(40 + 40 * t, 90 + 60 * t, 50 + 20 * t);
    const double dx = x - sunX, dy = y - sunY;
    if (dx * dx + dy * dy < sunR * sunR) return FromRgb(255, 220 - 40 * (1 - t), 120);
    const double k = static_cast<double>(y) / kHeight;
    return FromRgb(40 + 160 * t + 40 * k, 50 + 130 * t + 50 * k, 110 + 110 * t - 20 * k);
}

// Rows are addressed through linesize, since a frame's rows may be padded beyond the picture
// width.
void Paint(AVFrame* f, int frame) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            f->data[0][y * f->linesize[0] + x] = Byte(Pixel(x, y, frame).y);
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = 0; x < kWidth / 2; ++x) {
            // Each chroma sample covers a 2 x 2 block and takes the colour of its top left pixel,
            // so the width and height must be even.
            const Yuv c = Pixel(2 * x, 2 * y, frame);
            f->data[1][y * f->linesize[1] + x] = Byte(c.u);
            f->data[2][y * f->linesize[2] + x] = Byte(c.v);
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_movie OUT_FILE\n");
        return 2;
    }
    qeltest::MovieRecipe recipe;
    recipe.width = kWidth;
    recipe.height = kHeight;
    recipe.frames = kFrames;
    recipe.fps = 25;
    recipe.sampleRate = 44100;
    recipe.toneHz = 330.0;
    recipe.bitRate = 1200000;
    // Paint fills kWidth x kHeight whatever the frame's size, so the recipe must use the same
    // constants.
    recipe.paint = &Paint;
    const std::string bytes = qeltest::MakeMovie(recipe);
    if (bytes.empty()) {
        std::fprintf(stderr, "make_demo_movie: the MPEG encoders are missing\n");
        return 1;
    }
    // Opened after encoding has succeeded, so a failed encode leaves an existing file untouched.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
