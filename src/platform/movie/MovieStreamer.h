#pragma once
// The streaming thread of a rendered movie: it decodes the source in file
// order, queues the sound, converts each picture into a sample of the
// renderer's allocator and delivers it to the renderer's pin when the
// movie clock reaches its time, dropping late pictures (never many in a
// row). At the end it tells the pin, lets the sound play out and queues
// the completion event.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/movie/MovieAudio.h"
#include "platform/movie/MovieClock.h"
#include "platform/movie/MovieConvert.h"
#include "platform/movie/MovieEvents.h"
#include "platform/movie/MovieInterfaces.h"
#include "platform/movie/MovieSource.h"
#include "platform/system/Thread.h"

namespace platform {

// Where the pictures go: a connected pin, the allocator agreed with it and
// the bitmap layout of the agreed type. The pin and the allocator are held
// with a reference each.
struct MovieVideoPath {
    IPin* pin = nullptr;
    IMemAllocator* allocator = nullptr;
    int width = 0;
    int height = 0;
    LONG stride = 0;
    LONG imageBytes = 0;
};

class MovieStreamer {
public:
    // Takes over the path's references; `audio` may be null, and so may the
    // path's pin when only the sound is rendered.
    MovieStreamer(std::unique_ptr<MovieSource> source, MovieVideoPath video,
                  std::unique_ptr<MovieAudioOutput> audio, MovieEventQueue* events);
    // Stops, then releases the pin and the allocator.
    ~MovieStreamer();
    MovieStreamer(const MovieStreamer&) = delete;
    MovieStreamer& operator=(const MovieStreamer&) = delete;

    // Streams on from the current position.
    void Run();
    // Wakes every wait of the thread, decommits the allocator and joins the
    // thread; the position stays.
    void Stop();
    // Restarts from the key frame at or before `position` (taken from 0 to
    // kMaxMovieTime), running again when it was running.
    void Seek(REFERENCE_TIME position);

    REFERENCE_TIME CurrentPosition();
    // The movie plays to its end: the stop position is the length the
    // container tells (0 when it tells none).
    REFERENCE_TIME StopPosition() const { return source_->Duration(); }
    void SetVolume(LONG hundredths);

private:
    unsigned Body();
    // False when the thread is to stop.
    bool DeliverPending();
    bool WriteAudio();
    void Finish();
    // Waits up to `units` or until stopped; false when stopped.
    bool Sleep(REFERENCE_TIME units);
    bool Stopping() const { return stop_.load(); }

    std::unique_ptr<MovieSource> source_;
    MovieVideoPath video_;
    std::unique_ptr<MovieAudioOutput> audio_;
    MovieEventQueue* events_;
    MovieClock clock_;
    MovieVideoConverter converter_;

    std::unique_ptr<Thread> thread_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    std::atomic<bool> stop_{false};
    bool running_ = false;

    REFERENCE_TIME position_ = 0;  // where a stopped movie goes on from
    // A decoded picture not yet delivered (the source's current frame).
    bool pending_ = false;
    int dropsInRow_ = 0;
    bool completeQueued_ = false;
    // A play-through after a rewind to the start that brings nothing does
    // not complete again, so that a looping movie without content does not
    // spin; after a seek anywhere else the end completes as always.
    bool afterRewind_ = false;
    bool playedSomething_ = false;
};

}  // namespace platform
