#include "platform/movie/MovieStreamer.h"

#include <algorithm>
#include <chrono>

namespace platform {
namespace {

// A picture later than this is dropped, but never more than
// kMaxDropsInRow in a row, so that a slow machine still shows some.
constexpr REFERENCE_TIME kLateLimit = 50 * kUnitsPerMillisecond;
constexpr int kMaxDropsInRow = 3;
// A time stamp this far from the clock is a jump in the stream's times;
// the clock follows it rather than wait or drop.
constexpr REFERENCE_TIME kResyncDistance = 2 * kUnitsPerSecond;
// The sound is decoded at most this far ahead of what is played.
constexpr REFERENCE_TIME kAudioAhead = kUnitsPerSecond;
// The longest a write waits for the queue to shrink, in case the device
// has stalled.
constexpr REFERENCE_TIME kAudioWaitLimit = 2 * kUnitsPerSecond;
// The sound of the end plays out for at most its own length and this.
constexpr REFERENCE_TIME kPlayOutMargin = kUnitsPerSecond;
constexpr REFERENCE_TIME kPollStep = 10 * kUnitsPerMillisecond;

REFERENCE_TIME WallNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
               .count() *
           10;
}

}  // namespace

MovieStreamer::MovieStreamer(std::unique_ptr<MovieSource> source, MovieVideoPath video,
                             std::unique_ptr<MovieAudioOutput> audio, MovieEventQueue* events)
    : source_(std::move(source)),
      video_(video),
      audio_(std::move(audio)),
      events_(events),
      clock_(audio_ ? audio_->Stream() : nullptr) {
    if (!video_.pin) source_->DiscardVideo();
    if (!audio_) source_->DiscardAudio();
}

MovieStreamer::~MovieStreamer() {
    Stop();
    if (video_.allocator) video_.allocator->Release();
    if (video_.pin) video_.pin->Release();
}

void MovieStreamer::Run() {
    running_ = true;
    if (thread_) return;
    stop_ = false;
    completeQueued_ = false;
    if (video_.allocator) video_.allocator->Commit();
    if (audio_) audio_->Play();
    clock_.Start(position_);
    thread_ = Thread::Create([this] { return Body(); }, false);
    // Without a thread nothing would ever end the movie.
    if (!thread_) events_->Queue(EC_COMPLETE, E_OUTOFMEMORY, 0);
}

void MovieStreamer::Stop() {
    running_ = false;
    if (!thread_) return;
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        stop_ = true;
        wake_.notify_all();
    }
    if (video_.allocator) video_.allocator->Decommit();
    thread_.reset();  // joins
    position_ = clock_.Freeze();
    if (audio_) audio_->Stop();
}

void MovieStreamer::Seek(REFERENCE_TIME position) {
    const bool wasRunning = running_;
    Stop();
    position = std::clamp<REFERENCE_TIME>(position, 0, kMaxMovieTime);
    source_->Seek(position);
    if (audio_) audio_->Clear();
    pending_ = false;
    dropsInRow_ = 0;
    afterRewind_ = position == 0;
    playedSomething_ = false;
    position_ = position;
    clock_.Start(position);
    clock_.Freeze();
    if (wasRunning) Run();
}

REFERENCE_TIME MovieStreamer::CurrentPosition() {
    return std::max<REFERENCE_TIME>(clock_.Now(), 0);
}

void MovieStreamer::SetVolume(LONG hundredths) {
    if (audio_) audio_->SetVolume(hundredths);
}

bool MovieStreamer::Sleep(REFERENCE_TIME units) {
    std::unique_lock<std::mutex> lock(wakeMutex_);
    wake_.wait_for(lock, std::chrono::microseconds(std::max<REFERENCE_TIME>(units, 0) / 10),
                   [this] { return Stopping(); });
    return !Stopping();
}

unsigned MovieStreamer::Body() {
    while (!Stopping()) {
        if (pending_) {
            if (!DeliverPending()) return 0;
            continue;
        }
        switch (source_->Next()) {
            case MovieSource::Item::Audio:
                if (!WriteAudio()) return 0;
                break;
            case MovieSource::Item::Video:
                pending_ = true;
                break;
            case MovieSource::Item::End:
                Finish();
                return 0;
        }
    }
    return 0;
}

bool MovieStreamer::DeliverPending() {
    const REFERENCE_TIME start = source_->FrameStart();
    REFERENCE_TIME end = source_->FrameEnd();
    REFERENCE_TIME now = clock_.Now();
    if (start - now > kResyncDistance || now - start > kResyncDistance) {
        clock_.Rebase(start);
        now = start;
    }
    if (now - start > kLateLimit && dropsInRow_ < kMaxDropsInRow) {
        ++dropsInRow_;
        pending_ = false;
        return true;
    }

    IMediaSample* sample = nullptr;
    if (Failed(video_.allocator->GetBuffer(&sample, nullptr, nullptr, 0))) {
        // Stopping decommits the allocator; any other refusal (no memory for
        // the buffers) would leave the movie without an end, so it ends here.
        if (!Stopping()) Finish();
        return false;
    }
    std::uint8_t* bits = nullptr;
    sample->GetPointer(&bits);
    if (sample->GetSize() < video_.imageBytes ||
        !converter_.Convert(source_->Frame(), video_.width, video_.height, bits, video_.stride)) {
        // A picture that cannot be converted is skipped.
        sample->Release();
        pending_ = false;
        return true;
    }
    sample->SetActualDataLength(video_.imageBytes);
    sample->SetTime(&start, &end);

    while ((now = clock_.Now()) < start) {
        if (!Sleep(std::min(start - now, kPollStep))) {
            sample->Release();  // the picture stays pending for the next run
            return false;
        }
    }
    video_.pin->Receive(sample);
    sample->Release();
    dropsInRow_ = 0;
    pending_ = false;
    playedSomething_ = true;
    return true;
}

bool MovieStreamer::WriteAudio() {
    const REFERENCE_TIME giveUp = WallNow() + kAudioWaitLimit;
    while (audio_->Queued() > kAudioAhead && WallNow() < giveUp)
        if (!Sleep(kPollStep)) return false;
    if (audio_->Write(source_->Frame())) playedSomething_ = true;
    return true;
}

void MovieStreamer::Finish() {
    if (video_.pin) video_.pin->EndOfStream();
    if (audio_) {
        const REFERENCE_TIME giveUp = WallNow() + audio_->Queued() + kPlayOutMargin;
        while (audio_->Queued() > 0 && WallNow() < giveUp)
            if (!Sleep(kPollStep)) return;
    }
    if (completeQueued_ || (afterRewind_ && !playedSomething_)) return;
    completeQueued_ = true;
    events_->Queue(EC_COMPLETE, S_OK, 0);
}

}  // namespace platform
