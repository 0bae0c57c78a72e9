#pragma once
// The movie graph's source and decoders: a container read through our own
// byte reader (a game file or memory), its container format found from
// the content, and the frames of its first video and first audio stream in
// file order, with their times relative to the stream's start.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/movie/MovieTypes.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVIOContext;

namespace platform {

// The bytes of a movie.
class MovieBytes {
public:
    virtual ~MovieBytes() = default;
    // Up to `size` bytes; 0 at the end, -1 on a read error.
    virtual int Read(std::uint8_t* buffer, int size) = 0;
    // Moves to `offset` from the start; false when refused.
    virtual bool Seek(std::int64_t offset) = 0;
    virtual std::int64_t Position() const = 0;
    virtual std::int64_t Size() const = 0;
};

// The regular file at a game path (loose-file rules); null when there is
// none or the path is refused.
std::unique_ptr<MovieBytes> OpenMovieFile(std::string_view gamePath);
// Bytes in memory, which must outlive the reader.
std::unique_ptr<MovieBytes> MovieMemory(const std::uint8_t* data, std::size_t size);

// The largest movie picture the graph takes.
inline constexpr int kMaxMovieSide = 4096;
inline constexpr std::int64_t kMaxMoviePixels = std::int64_t{4096} * 2304;
// The furthest a movie time reaches either way (some 3600 years), so that
// times and their differences always fit.
inline constexpr REFERENCE_TIME kMaxMovieTime = REFERENCE_TIME{1} << 60;

class MovieSource {
public:
    enum class Item { Video, Audio, End };

    // Null when the bytes hold no container that can be read, or neither a
    // video stream of an allowed size nor an audio stream that can be
    // decoded.
    static std::unique_ptr<MovieSource> Open(std::unique_ptr<MovieBytes> bytes);
    ~MovieSource();
    MovieSource(const MovieSource&) = delete;
    MovieSource& operator=(const MovieSource&) = delete;

    bool HasVideo() const { return video_ != nullptr; }
    bool HasAudio() const { return audio_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The decoder's own picture format, as a four-character code (0 when it
    // has none).
    std::uint32_t NativeFourCC() const { return fourcc_; }
    REFERENCE_TIME FrameDuration() const { return frameDuration_; }
    // The movie's length; 0 when the container does not tell.
    REFERENCE_TIME Duration() const { return duration_; }

    // Streams nobody renders are skipped without decoding.
    void DiscardVideo();
    void DiscardAudio();

    // Decodes on to the next frame of either stream. At the end of the file
    // the decoders are drained; after the last frame, and at once on a read
    // or decode error, it answers End (again on every later call).
    Item Next();
    // The frame the last Next answered, valid until the next call.
    const AVFrame* Frame() const { return frame_; }
    // The last video frame's presentation time and its end, within
    // kMaxMovieTime; a frame without a time, or with one beyond it, follows
    // the frame before.
    REFERENCE_TIME FrameStart() const { return frameStart_; }
    REFERENCE_TIME FrameEnd() const { return frameEnd_; }

    // Goes back to the key frame at or before `position` (taken from 0 to
    // kMaxMovieTime) and empties the decoders; false when the container
    // cannot seek there.
    bool Seek(REFERENCE_TIME position);

private:
    MovieSource() = default;
    bool OpenContainer(std::unique_ptr<MovieBytes> bytes);
    bool OpenDecoder(int type, AVCodecContext** context, int* index);
    void ComputeVideoTimes();
    bool ReceiveFrom(AVCodecContext* context);

    std::unique_ptr<MovieBytes> bytes_;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    int videoIndex_ = -1;
    int audioIndex_ = -1;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;

    int width_ = 0;
    int height_ = 0;
    std::uint32_t fourcc_ = 0;
    REFERENCE_TIME frameDuration_ = 0;
    REFERENCE_TIME duration_ = 0;
    std::int64_t videoStart_ = 0;  // in the stream's time base
    bool videoStartKnown_ = false;
    REFERENCE_TIME frameStart_ = 0;
    REFERENCE_TIME frameEnd_ = 0;

    AVCodecContext* receiving_ = nullptr;  // the decoder that may hold frames
    bool endOfFile_ = false;
    bool videoDrained_ = false;
    bool audioDrained_ = false;
    bool ended_ = false;
};

}  // namespace platform
