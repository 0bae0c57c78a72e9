// The picture converter writes exactly the bitmap's rows: nothing past the
// last row's end, nothing into the padding of the rows, whatever the width.
extern "C" {
#include <libavutil/frame.h>
}

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/movie/MovieConvert.h"

namespace {

struct ConvertCase {
    int width, height;
};
class MovieConvertRows : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(MovieConvertRows, StayInsideTheBitmapAndItsRows) {
    const int w = GetParam().width, h = GetParam().height;
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = w;
    frame->height = h;
    ASSERT_GE(av_frame_get_buffer(frame, 0), 0);
    // Mid grey: Y 126, no colour.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) frame->data[0][y * frame->linesize[0] + x] = 126;
    // Chroma planes have half the size, rounded up: a width of 161 gives 81 columns. 128 is the
    // neutral value.
    for (int p = 1; p < 3; ++p)
        for (int y = 0; y < (h + 1) / 2; ++y)
            for (int x = 0; x < (w + 1) / 2; ++x) frame->data[p][y * frame->linesize[p] + x] = 128;
    // Rounds the row up to a multiple of four: 161 pixels are 483 bytes, stored in 484, while 600
    // pixels are 1800 and need no padding.
    const std::int64_t stride = (w * 3 + 3) & ~3;
    const std::size_t bytes = static_cast<std::size_t>(stride) * h;
    constexpr std::size_t kGuard = 256;
    // Guard bytes behind the last row, and the same mark in the padding, so a write of a whole
    // vector past a row's end shows.
    std::vector<std::uint8_t> bits(bytes + kGuard, 0xAB);
    platform::MovieVideoConverter converter;
    ASSERT_TRUE(converter.Convert(frame, w, h, bits.data(), stride));
    for (std::size_t i = bytes; i < bits.size(); ++i) ASSERT_EQ(bits[i], 0xAB) << "byte " << i;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = bits.data() + y * stride;
        // Luma 126 in the limited range of 16 to 235 becomes (126 - 16) * 255 / 219, about 128;
        // the 4 leaves room for rounding.
        EXPECT_NEAR(row[0], 128, 4) << "row " << y;
        EXPECT_NEAR(row[w * 3 - 1], 128, 4) << "row " << y;
        for (std::int64_t x = w * 3; x < stride; ++x) ASSERT_EQ(row[x], 0xAB) << "row " << y;
    }
    av_frame_free(&frame);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MovieConvertRows,
                         ::testing::Values(ConvertCase{600, 500}, ConvertCase{161, 120},
                                           ConvertCase{33, 17}, ConvertCase{640, 480},
                                           ConvertCase{718, 404}));

}  // namespace
