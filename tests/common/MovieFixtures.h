#pragma once
// Movie files made for tests, benchmarks and seed corpora: MPEG-1 video,
// optionally with MP2 sound, in an MPEG program stream (or another
// container libavformat writes), encoded with libavcodec and written with
// libavformat into memory. Each picture shows four flat quarters (top left
// red, top right green, bottom left blue, bottom right white), so that
// orientation and row layout can be checked after the lossy coding.
// Header only, so that programs outside the tests can use it too.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <cstdint>
#include <string>

namespace qeltest {

struct MovieRecipe {
    int width = 161;  // odd, so that bitmap rows are padded
    int height = 120;
    int frames = 20;
    int fps = 25;
    bool sound = true;
    int sampleRate = 44100;
    double toneHz = 440.0;
    int bitRate = 400000;
    const char* container = "mpeg";  // a libavformat muxer name
    // Pictures from `jumpFrom` on are stamped `jumpBy` frames later
    // (no jump while `jumpFrom` is negative).
    int jumpFrom = -1;
    std::int64_t jumpBy = 0;
    // Paints picture `frame` into the YUV 4:2:0 planes in place of the
    // four quarters, when set.
    void (*paint)(AVFrame* picture, int frame) = nullptr;
};

struct QuarterColor {
    std::uint8_t r, g, b;
};

// The colour of each quarter: 0 top left, 1 top right, 2 bottom left,
// 3 bottom right.
inline QuarterColor MovieQuarterColor(int quarter) {
    static const QuarterColor colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    return colors[quarter & 3];
}

namespace detail {

inline int Quarter(int x, int y, int width, int height) {
    return (y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0);
}

inline std::uint8_t Clamp8(double v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : std::lround(v));
}

inline void FillPicture(AVFrame* f, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            QuarterColor c = MovieQuarterColor(Quarter(x, y, width, height));
            f->data[0][y * f->linesize[0] + x] =
                Clamp8(16 + 0.2568 * c.r + 0.5041 * c.g + 0.0979 * c.b);
        }
    }
    for (int y = 0; y < (height + 1) / 2; ++y) {
        for (int x = 0; x < (width + 1) / 2; ++x) {
            QuarterColor c = MovieQuarterColor(Quarter(x * 2, y * 2, width, height));
            f->data[1][y * f->linesize[1] + x] =
                Clamp8(128 - 0.1482 * c.r - 0.2910 * c.g + 0.4392 * c.b);
            f->data[2][y * f->linesize[2] + x] =
                Clamp8(128 + 0.4392 * c.r - 0.3678 * c.g - 0.0714 * c.b);
        }
    }
}

inline int AppendBytes(void* opaque, std::uint8_t* data, int size) {
    static_cast<std::string*>(opaque)->append(reinterpret_cast<const char*>(data),
                                              static_cast<std::size_t>(size));
    return size;
}

// Sends one frame (or null to drain) and writes every packet it gives.
inline bool Encode(AVFormatContext* out, AVCodecContext* c, AVStream* st, AVFrame* frame) {
    if (avcodec_send_frame(c, frame) < 0) return false;
    AVPacket* pkt = av_packet_alloc();
    bool ok = true;
    for (;;) {
        int r = avcodec_receive_packet(c, pkt);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
        if (r < 0) {
            ok = false;
            break;
        }
        av_packet_rescale_ts(pkt, c->time_base, st->time_base);
        pkt->stream_index = st->index;
        if (av_interleaved_write_frame(out, pkt) < 0) ok = false;
    }
    av_packet_free(&pkt);
    return ok;
}

}  // namespace detail

// The movie's bytes; empty when the encoders are missing.
inline std::string MakeMovie(const MovieRecipe& recipe) {
    std::string bytes;
    av_log_set_level(AV_LOG_QUIET);
    const AVOutputFormat* container = av_guess_format(recipe.container, nullptr, nullptr);
    const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_MP2);
    if (!container || !videoCodec || (recipe.sound && !audioCodec)) return {};

    AVFormatContext* out = nullptr;
    avformat_alloc_output_context2(&out, container, nullptr, nullptr);
    const int ioBytes = 4096;
    auto* ioBuffer = static_cast<std::uint8_t*>(av_malloc(ioBytes));
    out->pb =
        avio_alloc_context(ioBuffer, ioBytes, 1, &bytes, nullptr, &detail::AppendBytes, nullptr);

    AVStream* vs = avformat_new_stream(out, nullptr);
    AVCodecContext* vc = avcodec_alloc_context3(videoCodec);
    vc->width = recipe.width;
    vc->height = recipe.height;
    vc->time_base = AVRational{1, recipe.fps};
    vc->framerate = AVRational{recipe.fps, 1};
    vc->pix_fmt = AV_PIX_FMT_YUV420P;
    vc->bit_rate = recipe.bitRate;
    vc->gop_size = 12;
    vc->max_b_frames = 0;
    bool ok = avcodec_open2(vc, videoCodec, nullptr) >= 0 &&
              avcodec_parameters_from_context(vs->codecpar, vc) >= 0;
    vs->time_base = vc->time_base;

    AVStream* as = nullptr;
    AVCodecContext* ac = nullptr;
    if (ok && recipe.sound) {
        as = avformat_new_stream(out, nullptr);
        ac = avcodec_alloc_context3(audioCodec);
        ac->sample_rate = recipe.sampleRate;
        ac->sample_fmt = AV_SAMPLE_FMT_S16;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        av_channel_layout_copy(&ac->ch_layout, &stereo);
        ac->bit_rate = 128000;
        ac->time_base = AVRational{1, recipe.sampleRate};
        ok = avcodec_open2(ac, audioCodec, nullptr) >= 0 &&
             avcodec_parameters_from_context(as->codecpar, ac) >= 0;
        as->time_base = ac->time_base;
    }
    ok = ok && avformat_write_header(out, nullptr) >= 0;

    AVFrame* picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = recipe.width;
    picture->height = recipe.height;
    ok = ok && av_frame_get_buffer(picture, 0) >= 0;
    AVFrame* sound = nullptr;
    if (ok && ac) {
        sound = av_frame_alloc();
        sound->format = AV_SAMPLE_FMT_S16;
        sound->nb_samples = ac->frame_size;
        sound->sample_rate = ac->sample_rate;
        av_channel_layout_copy(&sound->ch_layout, &ac->ch_layout);
        ok = av_frame_get_buffer(sound, 0) >= 0;
    }

    // Sound as long as the pictures, interleaved in time order.
    const std::int64_t totalSamples =
        static_cast<std::int64_t>(recipe.frames) * recipe.sampleRate / recipe.fps;
    std::int64_t samplesDone = 0;
    for (int i = 0; ok && i < recipe.frames; ++i) {
        while (ok && ac && samplesDone < totalSamples &&
               samplesDone * recipe.fps <= static_cast<std::int64_t>(i) * recipe.sampleRate) {
            ok = av_frame_make_writable(sound) >= 0;
            auto* pcm = reinterpret_cast<std::int16_t*>(sound->data[0]);
            for (int s = 0; s < sound->nb_samples; ++s) {
                double t = static_cast<double>(samplesDone + s) / recipe.sampleRate;
                auto v = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * recipe.toneHz * t));
                pcm[2 * s] = pcm[2 * s + 1] = v;
            }
            sound->pts = samplesDone;
            samplesDone += sound->nb_samples;
            ok = ok && detail::Encode(out, ac, as, sound);
        }
        ok = ok && av_frame_make_writable(picture) >= 0;
        if (recipe.paint)
            recipe.paint(picture, i);
        else
            detail::FillPicture(picture, recipe.width, recipe.height);
        picture->pts = i + (recipe.jumpFrom >= 0 && i >= recipe.jumpFrom ? recipe.jumpBy : 0);
        ok = ok && detail::Encode(out, vc, vs, picture);
    }
    ok = ok && detail::Encode(out, vc, vs, nullptr);
    if (ac) ok = ok && detail::Encode(out, ac, as, nullptr);
    ok = ok && av_write_trailer(out) >= 0;
    avio_flush(out->pb);

    av_frame_free(&picture);
    av_frame_free(&sound);
    avcodec_free_context(&vc);
    avcodec_free_context(&ac);
    av_freep(&out->pb->buffer);
    avio_context_free(&out->pb);
    avformat_free_context(out);
    return ok ? bytes : std::string();
}

}  // namespace qeltest
