#pragma once
// Turns decoded movie frames into what the renderer and the mixer take:
// pictures into bottom-up 24-bit bitmaps (bytes B, G, R), sound into
// interleaved 16-bit stereo at the output rate.

#include <cstdint>
#include <vector>

struct AVFrame;
struct SwsContext;
struct SwrContext;

namespace platform {

class MovieVideoConverter {
public:
    MovieVideoConverter() = default;
    ~MovieVideoConverter();
    MovieVideoConverter(const MovieVideoConverter&) = delete;
    MovieVideoConverter& operator=(const MovieVideoConverter&) = delete;

    // Writes the picture, scaled to width x height when its size differs,
    // as rows of `stride` bytes with the bottom row first. False when the
    // frame's format cannot be converted or the rows do not fit.
    bool Convert(const AVFrame* frame, int width, int height, std::uint8_t* bits,
                 std::int64_t stride);

private:
    SwsContext* context_ = nullptr;
    // The converter's own rows: the scaler writes whole blocks and so may
    // run past the end of a row a few bytes.
    std::vector<std::uint8_t> scratch_;
};

class MovieAudioResampler {
public:
    explicit MovieAudioResampler(int outputRate) : outputRate_(outputRate) {}
    ~MovieAudioResampler();
    MovieAudioResampler(const MovieAudioResampler&) = delete;
    MovieAudioResampler& operator=(const MovieAudioResampler&) = delete;

    // Replaces `out` with the frame's sound as 16-bit stereo frames (two
    // samples each). False when the frame's format cannot be converted.
    bool Convert(const AVFrame* frame, std::vector<std::int16_t>& out);

private:
    bool Prepare(const AVFrame* frame);

    int outputRate_;
    SwrContext* context_ = nullptr;
    // The input the context was made for.
    int format_ = -1;
    int rate_ = 0;
    int order_ = -1;
    int channels_ = 0;
    std::uint64_t mask_ = 0;
};

}  // namespace platform
