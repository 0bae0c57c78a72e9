// Playing a movie's pictures: the movie graph's source decoding a 640 x 480
// MPEG-1 program stream and converting every picture into the renderer's
// bottom-up 24-bit bitmap, against bare libavformat and libavcodec decoding
// the same bytes ("ratio" = bare time / our time; the conversion is work
// the bare decode does not do, so the ratio stays below 1). The counter
// "realtime" tells how many times faster than the movie plays the work is.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/common/MovieFixtures.h"
#include "platform/movie/MovieConvert.h"
#include "platform/movie/MovieSource.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 75;  // three seconds at 25 per second

// The movie is made on the first call and kept in a function-local static, so the benchmark
// library's repeated calls with different iteration counts reuse the same bytes.
const std::string& TheMovie() {
    static const std::string movie = [] {
        qeltest::MovieRecipe recipe;
        recipe.width = kWidth;
        recipe.height = kHeight;
        recipe.frames = kFrames;
        recipe.sound = false;
        recipe.bitRate = 2000000;
        std::string bytes = qeltest::MakeMovie(recipe);
        if (bytes.empty()) std::abort();
        return bytes;
    }();
    return movie;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Returns the number of pictures both decoded and converted. `bitmap` must already hold kHeight
// rows of the stride below; each picture overwrites the one before it. A conversion that fails
// isn't counted, which the caller notices as a count other than kFrames.
int DecodeAndConvert(const std::string& movie, std::vector<std::uint8_t>& bitmap) {
    auto source = platform::MovieSource::Open(
        platform::MovieMemory(reinterpret_cast<const std::uint8_t*>(movie.data()), movie.size()));
    if (!source) std::abort();
    platform::MovieVideoConverter converter;
    const std::int64_t stride = platform::DibRowBytes(kWidth, 24);
    int pictures = 0;
    for (;;) {
        platform::MovieSource::Item item = source->Next();
        // End is the only way out of the loop; an item that is neither End nor Video is passed
        // over.
        if (item == platform::MovieSource::Item::End) break;
        if (item == platform::MovieSource::Item::Video &&
            converter.Convert(source->Frame(), kWidth, kHeight, bitmap.data(), stride))
            ++pictures;
    }
    return pictures;
}

// The bare libraries: the same bytes through a memory reader, decoded
// single-threaded like the graph's decoder.
struct Memory {
    // The bytes are borrowed, so the string must outlive the reader. `position` never passes the
    // string's size, which keeps the unsigned subtraction in ReadMemory from wrapping.
    const std::string* bytes;
    std::size_t position;
};

int ReadMemory(void* opaque, std::uint8_t* buffer, int size) {
    auto* m = static_cast<Memory*>(opaque);
    // The last read may be short: with 1000 bytes left and 32768 asked for, it gives 1000. The
    // call after that gets AVERROR_EOF, since libavformat doesn't take 0 as the end of the data.
    std::size_t n = std::min(static_cast<std::size_t>(size), m->bytes->size() - m->position);
    if (n == 0) return AVERROR_EOF;
    std::memcpy(buffer, m->bytes->data() + m->position, n);
    m->position += n;
    return static_cast<int>(n);
}

std::int64_t SeekMemory(void* opaque, std::int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(opaque);
    // AVSEEK_SIZE asks for the total size and must leave the position alone.
    if (whence & AVSEEK_SIZE) return static_cast<std::int64_t>(m->bytes->size());
    // AVSEEK_FORCE is only a hint, so it is masked off before the comparison. An offset equal to
    // the size is accepted; the next read then reports the end.
    if ((whence & ~AVSEEK_FORCE) != SEEK_SET || offset < 0 ||
        static_cast<std::size_t>(offset) > m->bytes->size())
        return AVERROR(EINVAL);
    m->position = static_cast<std::size_t>(offset);
    return offset;
}

int BareDecode(const std::string& movie) {
    Memory memory{&movie, 0};
    // The buffer must come from av_malloc, because libavformat may free it and put another in its
    // place.
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(32768));
    AVIOContext* io =
        avio_alloc_context(buffer, 32768, 0, &memory, &ReadMemory, nullptr, &SeekMemory);
    AVFormatContext* format = avformat_alloc_context();
    // Setting `pb` before avformat_open_input makes libavformat read through the callbacks instead
    // of opening a file itself.
    format->pb = io;
    if (avformat_open_input(&format, "", nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0)
        std::abort();
    int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, format->streams[index]->codecpar);
    // The thread count has to be set before avcodec_open2, which reads it when it sets up the
    // decoder.
    context->thread_count = 1;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int pictures = 0;
    // One packet may yield no picture or several, so frames are taken until the decoder has none
    // ready. Emptying it after each packet also keeps it ready to accept the next.
    // avcodec_receive_frame releases the frame's old contents, so one frame serves for all.
    auto drain = [&] {
        while (avcodec_receive_frame(context, frame) == 0) ++pictures;
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(context, packet) == 0) drain();
        av_packet_unref(packet);
    }
    // A null packet marks the end of the stream, and the decoder then hands out the pictures it
    // still holds back for reordering. Without this the count would fall short of kFrames.
    avcodec_send_packet(context, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    // libavformat doesn't free a reader supplied by the caller, so it is released here, after the
    // format context that used it. The buffer is freed through `io`, since the local `buffer`
    // pointer may be stale by now.
    av_freep(&io->buffer);
    avio_context_free(&io);
    return pictures;
}

void DecodeAndConvertAgainstBareDecode(benchmark::State& state) {
    const std::string& movie = TheMovie();
    std::vector<std::uint8_t> bitmap(
        static_cast<std::size_t>(platform::DibRowBytes(kWidth, 24) * kHeight));
    double ours = 0, bare = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        int converted = DecodeAndConvert(movie, bitmap);
        auto t1 = std::chrono::steady_clock::now();
        int decoded = BareDecode(movie);
        auto t2 = std::chrono::steady_clock::now();
        // Times count only if both sides produced all 75 pictures; a side that stopped early would
        // look faster than it is.
        if (converted != kFrames || decoded != kFrames) std::abort();
        ours += Seconds(t1 - t0);
        bare += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.counters["ratio"] = bare / ours;
    // Each iteration plays 75 / 25 = 3 seconds of movie. Ten iterations taking 0.3 seconds in all
    // give 30 / 0.3 = 100 times real time.
    state.counters["realtime"] = static_cast<double>(state.iterations()) * kFrames / 25.0 / ours;
    state.SetItemsProcessed(state.iterations() * kFrames);
}

}  // namespace

BENCHMARK(DecodeAndConvertAgainstBareDecode)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
