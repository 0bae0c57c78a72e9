/*
 * Converts decoded frames with two cached library contexts, one for scaling pictures and one for
 * resampling sound. Each is kept from frame to frame and made anew when the input changes, so a
 * stream may change its format midway.
 */
#include "platform/movie/MovieConvert.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <limits>

#include "platform/movie/MovieSource.h"

namespace platform {
namespace {

// The most sound frames one decoded frame may turn into.
constexpr int kMaxResampledFrames = 1 << 20;
// Room past the end of each scaled row and after the last one.
constexpr std::size_t kScratchSlack = 64;

}  // namespace

MovieVideoConverter::~MovieVideoConverter() { sws_freeContext(context_); }

bool MovieVideoConverter::Convert(const AVFrame* frame, int width, int height, std::uint8_t* bits,
                                  std::int64_t stride) {
    // A row needs three bytes per pixel, so a negative or short stride is refused before anything
    // is written.
    if (!frame || !bits || width <= 0 || height <= 0 || stride < std::int64_t{width} * 3 ||
        stride > std::numeric_limits<int>::max())
        return false;
    if (frame->width <= 0 || frame->height <= 0 || frame->width > kMaxMovieSide ||
        frame->height > kMaxMovieSide)
        return false;
    auto source = static_cast<AVPixelFormat>(frame->format);
    if (!sws_isSupportedInput(source)) return false;
    // The library hands back the same context when the parameters match, else frees it and makes
    // another, so the result must replace the old pointer.
    context_ = sws_getCachedContext(context_, frame->width, frame->height, source, width, height,
                                    AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!context_) return false;
    // The scaler may write a block past the end of a row, so it fills rows
    // of our own with room to spare, which are then copied bottom row first
    // (the bitmap is stored bottom-up) at their exact length.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    // Rounds up to a multiple of 64 after adding the slack: a width of 100 gives 300 bytes, then
    // 427 before masking and 384 after.
    const std::size_t scratchStride = (rowBytes + kScratchSlack + 63) & ~std::size_t{63};
    scratch_.resize(scratchStride * static_cast<std::size_t>(height) + kScratchSlack);
    std::uint8_t* rows[4] = {scratch_.data(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(scratchStride), 0, 0, 0};
    if (sws_scale(context_, frame->data, frame->linesize, 0, frame->height, rows, strides) !=
        height)
        return false;
    // The first scaled row lands at height - 1 rows into the bitmap and the last at its start.
    // Padding between the row's bytes and the stride is left untouched.
    for (int y = 0; y < height; ++y)
        std::memcpy(bits + static_cast<std::int64_t>(height - 1 - y) * stride,
                    scratch_.data() + scratchStride * static_cast<std::size_t>(y), rowBytes);
    return true;
}

MovieAudioResampler::~MovieAudioResampler() { swr_free(&context_); }

// Makes sure context_ fits the frame's input. The channel mask is compared in native order only,
// the one order in which the union holds just a mask.
bool MovieAudioResampler::Prepare(const AVFrame* frame) {
    const AVChannelLayout& in = frame->ch_layout;
    if (context_ && frame->format == format_ && frame->sample_rate == rate_ &&
        static_cast<int>(in.order) == order_ && in.nb_channels == channels_ &&
        (in.order != AV_CHANNEL_ORDER_NATIVE || in.u.mask == mask_))
        return true;
    // From here a failure leaves the context null, so the next frame tries to make it again
    // instead of using one for another input.
    swr_free(&context_);
    format_ = -1;
    if (in.nb_channels <= 0 || frame->sample_rate <= 0 || outputRate_ <= 0) return false;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // The copy may own memory of its own, so it is released below whether or not the context was
    // made.
    AVChannelLayout input{};
    if (av_channel_layout_copy(&input, &in) < 0) return false;
    const bool made = swr_alloc_set_opts2(&context_, &stereo, AV_SAMPLE_FMT_S16, outputRate_,
                                          &input, static_cast<AVSampleFormat>(frame->format),
                                          frame->sample_rate, 0, nullptr) >= 0 &&
                      swr_init(context_) >= 0;
    av_channel_layout_uninit(&input);
    if (!made) {
        swr_free(&context_);
        return false;
    }
    format_ = frame->format;
    rate_ = frame->sample_rate;
    order_ = static_cast<int>(in.order);
    channels_ = in.nb_channels;
    mask_ = in.order == AV_CHANNEL_ORDER_NATIVE ? in.u.mask : 0;
    return true;
}

bool MovieAudioResampler::Convert(const AVFrame* frame, std::vector<std::int16_t>& out) {
    out.clear();
    if (!frame || frame->nb_samples <= 0 || !Prepare(frame)) return false;
    // An upper bound that counts samples the resampler still holds back, so the buffer can take
    // all of the output.
    int capacity = swr_get_out_samples(context_, frame->nb_samples);
    if (capacity < 0 || capacity > kMaxResampledFrames) return false;
    out.resize(static_cast<std::size_t>(capacity) * 2);
    std::uint8_t* dst[1] = {reinterpret_cast<std::uint8_t*>(out.data())};
    int got =
        swr_convert(context_, dst, capacity, const_cast<const std::uint8_t**>(frame->extended_data),
                    frame->nb_samples);
    if (got < 0) {
        out.clear();
        return false;
    }
    // Trims the buffer to what was really made, two samples per frame. No output yet is still a
    // success, with an empty buffer.
    out.resize(static_cast<std::size_t>(got) * 2);
    return true;
}

}  // namespace platform
