/*
 * Decodes a movie's best video and best audio stream with FFmpeg, reading the container through a
 * MovieBytes object, either a file or a block of memory. Open connects the bytes to the demuxer,
 * opens the decoders and settles the picture size, frame duration and length; one usable stream is
 * enough. Next then pulls packets and decoded frames until it can answer one item, working out the
 * times of video frames as it goes. Seek moves the demuxer and resets the decoders and the flags
 * that Next runs on.
 */
#include "platform/movie/MovieSource.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/system/FileSystem.h"

namespace platform {
namespace {

constexpr int kIoBufferBytes = 32768;
constexpr AVRational kReferenceTimeBase{1, static_cast<int>(kUnitsPerSecond)};
// 40 ms a frame, that is 25 frames a second, for streams whose frame rate cannot be determined.
constexpr REFERENCE_TIME kDefaultFrameDuration = 40 * kUnitsPerMillisecond;

class FileBytes final : public MovieBytes {
public:
    bool Open(std::string_view gamePath) { return file_.Open(gamePath); }
    int Read(std::uint8_t* buffer, int size) override {
        return static_cast<int>(file_.Read(buffer, static_cast<std::size_t>(size)));
    }
    bool Seek(std::int64_t offset) override {
        return offset >= 0 && file_.Seek(offset, SeekFrom::Begin);
    }
    std::int64_t Position() const override { return file_.Tell(); }
    std::int64_t Size() const override { return file_.Size(); }

private:
    FileReader file_;
};

class MemoryBytes final : public MovieBytes {
public:
    MemoryBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int Read(std::uint8_t* buffer, int size) override {
        // Seek never lets position_ pass size_, so the subtraction cannot wrap. With 10 bytes and
        // position 8, a request for 4 gives 2 and the next gives 0; a negative size counts as 0.
        std::size_t n = std::min(static_cast<std::size_t>(std::max(size, 0)), size_ - position_);
        if (n) std::memcpy(buffer, data_ + position_, n);
        position_ += n;
        return static_cast<int>(n);
    }
    bool Seek(std::int64_t offset) override {
        // An offset equal to the size is allowed and stands at the end, where the next read gives
        // 0 bytes.
        if (offset < 0 || static_cast<std::uint64_t>(offset) > size_) return false;
        position_ = static_cast<std::size_t>(offset);
        return true;
    }
    std::int64_t Position() const override { return static_cast<std::int64_t>(position_); }
    std::int64_t Size() const override { return static_cast<std::int64_t>(size_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// MovieBytes reports its end as 0 bytes, while FFmpeg expects AVERROR_EOF from a read callback, so
// the result is translated here.
int ReadBytes(void* opaque, std::uint8_t* buffer, int size) {
    int n = static_cast<MovieBytes*>(opaque)->Read(buffer, size);
    if (n < 0) return AVERROR(EIO);
    return n == 0 ? AVERROR_EOF : n;
}

std::int64_t SeekBytes(void* opaque, std::int64_t offset, int whence) {
    auto* bytes = static_cast<MovieBytes*>(opaque);
    // FFmpeg uses this flag to ask for the total size; the position must not move.
    if (whence & AVSEEK_SIZE) return bytes->Size();
    std::int64_t base = 0;
    // AVSEEK_FORCE is only a hint that may be combined with the origin, so it is masked off before
    // the origin is compared.
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            break;
        case SEEK_CUR:
            base = bytes->Position();
            break;
        case SEEK_END:
            base = bytes->Size();
            break;
        default:
            return AVERROR(EINVAL);
    }
    std::int64_t target;
    // Offsets can come from the container's own fields, so the sum is checked for overflow. In a
    // source of 1000 bytes, SEEK_END with -100 gives 900.
    if (__builtin_add_overflow(base, offset, &target) || !bytes->Seek(target))
        return AVERROR(EINVAL);
    return target;
}

// A container may name further files or addresses to open (play lists,
// references); a movie is one file, so every such open is refused.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

// The log level belongs to the whole process, so it is set once, however many movies are opened
// and on whichever threads.
void SilenceLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Both sides are limited as well as the area, and the product is taken in 64 bits so that it
// cannot overflow an int.
bool IsAllowedPicture(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxMovieSide && height <= kMaxMovieSide &&
           static_cast<std::int64_t>(width) * height <= kMaxMoviePixels;
}

void FreeDecoder(AVCodecContext** context) { avcodec_free_context(context); }

}  // namespace

std::unique_ptr<MovieBytes> OpenMovieFile(std::string_view gamePath) {
    auto file = std::make_unique<FileBytes>();
    if (!file->Open(gamePath)) return nullptr;
    return file;
}

// The data is not copied: it must stay valid as long as the returned object, and any source opened
// on it, is in use.
std::unique_ptr<MovieBytes> MovieMemory(const std::uint8_t* data, std::size_t size) {
    return std::make_unique<MemoryBytes>(data, size);
}

// An early return destroys the half-built source, and the destructor frees whatever parts were
// made.
std::unique_ptr<MovieSource> MovieSource::Open(std::unique_ptr<MovieBytes> bytes) {
    if (!bytes) return nullptr;
    SilenceLibraryLog();
    std::unique_ptr<MovieSource> source(new MovieSource());
    if (!source->OpenContainer(std::move(bytes))) return nullptr;
    source->packet_ = av_packet_alloc();
    source->frame_ = av_frame_alloc();
    if (!source->packet_ || !source->frame_) return nullptr;

    if (source->OpenDecoder(AVMEDIA_TYPE_VIDEO, &source->video_, &source->videoIndex_)) {
        const AVCodecParameters* p = source->format_->streams[source->videoIndex_]->codecpar;
        source->width_ = p->width;
        source->height_ = p->height;
        // Too large a picture drops only the video, so a movie with sound can still open. The size
        // stored above stays set.
        if (!IsAllowedPicture(p->width, p->height)) {
            source->DiscardVideo();
        } else {
            source->fourcc_ = avcodec_pix_fmt_to_codec_tag(static_cast<AVPixelFormat>(p->format));
            AVStream* st = source->format_->streams[source->videoIndex_];
            AVRational rate = av_guess_frame_rate(source->format_, st, nullptr);
            source->frameDuration_ = kDefaultFrameDuration;
            // The duration of a frame is the inverse of the rate: 30000/1001 frames a second gives
            // 1001/30000 s, about 33.4 ms. The clamp keeps absurd rates between 1 ms and 1 s; 2000
            // frames a second would give 0.5 ms and becomes 1 ms.
            if (rate.num > 0 && rate.den > 0)
                source->frameDuration_ =
                    std::clamp<REFERENCE_TIME>(av_rescale(rate.den, kUnitsPerSecond, rate.num),
                                               kUnitsPerMillisecond, kUnitsPerSecond);
        }
    }
    // The result is not needed here: the next line looks at the decoders themselves and fails only
    // when neither opened.
    source->OpenDecoder(AVMEDIA_TYPE_AUDIO, &source->audio_, &source->audioIndex_);
    if (!source->video_ && !source->audio_) return nullptr;

    // Marks the other streams, such as further languages or subtitles, so that the demuxer may
    // skip their packets.
    for (unsigned i = 0; i < source->format_->nb_streams; ++i)
        if (static_cast<int>(i) != source->videoIndex_ &&
            static_cast<int>(i) != source->audioIndex_)
            source->format_->streams[i]->discard = AVDISCARD_ALL;
    if (source->format_->duration != AV_NOPTS_VALUE && source->format_->duration > 0)
        source->duration_ =
            av_rescale_q(source->format_->duration, AV_TIME_BASE_Q, kReferenceTimeBase);
    return source;
}

// The container is closed before its I/O context, which it may still use. AVFMT_FLAG_CUSTOM_IO
// leaves that context to this class, so it is freed here. bytes_, which the callbacks read, is a
// member and goes only after this body.
MovieSource::~MovieSource() {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    FreeDecoder(&video_);
    FreeDecoder(&audio_);
    avformat_close_input(&format_);
    if (io_) {
        // Freed through io_ rather than through the pointer first allocated, because FFmpeg may
        // have replaced the buffer meanwhile.
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
}

bool MovieSource::OpenContainer(std::unique_ptr<MovieBytes> bytes) {
    bytes_ = std::move(bytes);
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
    if (!buffer) return false;
    io_ = avio_alloc_context(buffer, kIoBufferBytes, 0, bytes_.get(), &ReadBytes, nullptr,
                             &SeekBytes);
    if (!io_) {
        // Without a context nobody owns the buffer yet; after success it belongs to io_ and the
        // destructor frees it.
        av_free(buffer);
        return false;
    }
    format_ = avformat_alloc_context();
    if (!format_) return false;
    format_->pb = io_;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    format_->io_open = &RefuseNestedOpen;
    // The name is empty: the container is known from the bytes alone.
    if (avformat_open_input(&format_, "", nullptr, nullptr) < 0) return false;  // frees format_
    // Reads ahead to fill in stream parameters that the header may lack. The choice of streams and
    // the picture size check in Open depend on them.
    return avformat_find_stream_info(format_, nullptr) >= 0;
}

// The outputs are written only on success, so a failed stream leaves its decoder and index as they
// were.
bool MovieSource::OpenDecoder(int type, AVCodecContext** context, int* index) {
    int found = av_find_best_stream(format_, static_cast<AVMediaType>(type), -1, -1, nullptr, 0);
    if (found < 0) return false;
    AVStream* st = format_->streams[found];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) return false;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) return false;
    c->thread_count = 1;
    // Open checks only the size the container declares; this makes the decoder hold the limit for
    // sizes found in the coded data as well.
    c->max_pixels = kMaxMoviePixels;
    c->pkt_timebase = st->time_base;
    if (avcodec_parameters_to_context(c, st->codecpar) < 0 ||
        avcodec_open2(c, codec, nullptr) < 0) {
        FreeDecoder(&c);
        return false;
    }
    *context = c;
    *index = found;
    return true;
}

void MovieSource::DiscardVideo() {
    if (videoIndex_ >= 0) format_->streams[videoIndex_]->discard = AVDISCARD_ALL;
    // Compared before the decoder is freed, since freeing sets video_ to null and would leave
    // receiving_ pointing at freed memory.
    if (receiving_ == video_) receiving_ = nullptr;
    FreeDecoder(&video_);
    // No packet has stream index -1, so Next ignores this stream from here on.
    videoIndex_ = -1;
}

void MovieSource::DiscardAudio() {
    if (audioIndex_ >= 0) format_->streams[audioIndex_]->discard = AVDISCARD_ALL;
    if (receiving_ == audio_) receiving_ = nullptr;
    FreeDecoder(&audio_);
    audioIndex_ = -1;
}

// Each turn of the loop does one step: take a frame from the decoder last fed, drain a decoder
// after the end of the file, or read and send one packet. After End, every further call gives End
// until Seek clears ended_.
MovieSource::Item MovieSource::Next() {
    while (!ended_) {
        if (receiving_) {
            AVCodecContext* c = receiving_;
            // One packet can yield several frames, so receiving_ stays set after a frame and the
            // next call asks the same decoder again. That call also reuses frame_, so the caller
            // must be done with the current frame by then.
            int r = avcodec_receive_frame(c, frame_);
            if (r == 0) {
                if (c == video_) {
                    ComputeVideoTimes();
                    return Item::Video;
                }
                return Item::Audio;
            }
            receiving_ = nullptr;
            // EAGAIN means the decoder wants another packet and EOF that it is drained; both just
            // move the loop on. Other errors end the movie.
            if (r != AVERROR(EAGAIN) && r != AVERROR_EOF) ended_ = true;
            continue;
        }
        if (endOfFile_) {
            // Drain each decoder in turn, then end.
            AVCodecContext* next = nullptr;
            // Decoders hold back frames, so at the end of the file each gets one null packet to
            // give them up. The flag is set before sending, so a decoder that refuses it is not
            // tried again and the loop still ends.
            if (video_ && !videoDrained_) {
                videoDrained_ = true;
                next = video_;
            } else if (audio_ && !audioDrained_) {
                audioDrained_ = true;
                next = audio_;
            }
            if (!next) {
                ended_ = true;
            } else if (avcodec_send_packet(next, nullptr) == 0) {
                receiving_ = next;
            }
            continue;
        }
        int r = av_read_frame(format_, packet_);
        if (r == AVERROR_EOF) {
            endOfFile_ = true;
            continue;
        }
        // A read error other than the end of the file ends the movie at once, without draining the
        // decoders.
        if (r < 0) {
            ended_ = true;
            continue;
        }
        AVCodecContext* c = nullptr;
        if (packet_->stream_index == videoIndex_) c = video_;
        if (packet_->stream_index == audioIndex_) c = audio_;
        if (c) {
            r = avcodec_send_packet(c, packet_);
            if (r < 0 && r != AVERROR(EAGAIN))
                ended_ = true;
            else
                receiving_ = c;
        }
        // Every packet read is released here, including those of streams without a decoder.
        av_packet_unref(packet_);
    }
    return Item::End;
}

void MovieSource::ComputeVideoTimes() {
    const AVStream* st = format_->streams[videoIndex_];
    std::int64_t ts = frame_->best_effort_timestamp;
    // A frame without a usable time stamp starts where the previous one ended.
    REFERENCE_TIME start = frameEnd_;
    if (ts != AV_NOPTS_VALUE) {
        if (!videoStartKnown_) {
            // Times count from the stream's declared start, or from the first stamp seen if none
            // is declared. With a start of 90000 and a time base of 1/90000, stamp 93600 is 3600
            // ticks in, so the frame starts at 40 ms.
            videoStart_ = st->start_time != AV_NOPTS_VALUE ? st->start_time : ts;
            videoStartKnown_ = true;
        }
        std::int64_t since;
        if (!__builtin_sub_overflow(ts, videoStart_, &since)) {
            // av_rescale_q answers INT64_MIN when the result overflows.
            REFERENCE_TIME t = av_rescale_q(since, st->time_base, kReferenceTimeBase);
            // The range test also rejects the overflow value, so a wild stamp falls back to the
            // end of the previous frame.
            if (t >= -kMaxMovieTime && t <= kMaxMovieTime) start = t;
        }
    }
    REFERENCE_TIME duration = frameDuration_;
    // A duration given with the frame is preferred to the one from the frame rate, but only up to
    // one second; a longer one is ignored.
    if (frame_->pkt_duration > 0) {
        REFERENCE_TIME d = av_rescale_q(frame_->pkt_duration, st->time_base, kReferenceTimeBase);
        if (d > 0 && d <= kUnitsPerSecond) duration = d;
    }
    frameStart_ = start;
    if (__builtin_add_overflow(start, duration, &frameEnd_)) frameEnd_ = start;
}

bool MovieSource::Seek(REFERENCE_TIME position) {
    position = std::clamp<REFERENCE_TIME>(position, 0, kMaxMovieTime);
    std::int64_t target = av_rescale_q(position, kReferenceTimeBase, AV_TIME_BASE_Q);
    // Positions count from zero while the container's stamps may not, so its start is added in
    // microseconds: seeking to 2 s in a container starting at 1.4 s aims at 3400000.
    if (format_->start_time != AV_NOPTS_VALUE &&
        __builtin_add_overflow(target, format_->start_time, &target))
        return false;
    // The target is also the upper limit, so the demuxer lands at or before the position and not
    // after it.
    int r = avformat_seek_file(format_, -1, INT64_MIN, target, target, 0);
    // A container without time stamps to seek by still goes back to its
    // first byte.
    if (r < 0 && position <= 0) r = avformat_seek_file(format_, -1, 0, 0, 0, AVSEEK_FLAG_BYTE);
    if (r < 0) return false;
    // Drops frames and references from the old position, and lets a decoder that was already
    // drained accept packets again.
    if (video_) avcodec_flush_buffers(video_);
    if (audio_) avcodec_flush_buffers(audio_);
    receiving_ = nullptr;
    endOfFile_ = videoDrained_ = audioDrained_ = ended_ = false;
    // If the first frame after the seek has no time stamp, it starts at the requested position.
    frameEnd_ = position;
    return true;
}

}  // namespace platform
