#pragma once
// Loads textures on a worker thread ahead of their use, so that the story
// does not stall when a picture statement needs a large image. The worker
// loads each requested file into a CTextuerImage and holds it; since image
// textures share one cache, the later load on the main thread finds it
// there. With the asynchronous-loading option off every operation does
// nothing and the preloader always counts as idle.
//
// Typical use: CApp starts it with the option; the script requests files
// and clears the held textures; a mode switch, the shutdown and the
// story's thread wait queue a clear and wait, in 100 ms steps, until idle.
//
// Threads: the main thread requests and asks; the worker takes, loads and
// holds. Each list has its own lock and no lock is held while a texture
// loads.

#include <atomic>
#include <deque>
#include <list>
#include <string>

#include "QelSDK/FrameWork/Windows/QelCriticalSection.h"
#include "QelSDK/FrameWork/Windows/QelWorkerThread.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class CTexturePreloader {
public:
    // Commands and textures held at most; a request beyond is dropped (the
    // picture then loads on the main thread when it is used).
    static constexpr std::size_t kMaxQueued = 256;
    static constexpr std::size_t kMaxLoaded = 256;

    CTexturePreloader() = default;
    // Stops the worker, then lets go of every held texture.
    ~CTexturePreloader();
    CTexturePreloader(const CTexturePreloader&) = delete;
    CTexturePreloader& operator=(const CTexturePreloader&) = delete;

    // Remembers the option; when on, starts the worker at normal priority.
    void Start(bool enabled);
    // Queues the loading of a picture file.
    void Request(const std::string& fileName);
    // Queues the release of every held texture, after the commands before it.
    void Clear();
    // True when off; otherwise whether no command waits or runs, so true
    // only once the last requested texture is in memory.
    bool IsIdle();
    // Stops the worker: the command being carried out finishes, the rest
    // of the queue is dropped. The held textures stay until a clear runs
    // or the preloader goes.
    void Stop();

    // Textures the worker holds (for checks).
    std::size_t GetLoadedCount();

private:
    struct Command {
        int code;  // 0 load, 1 drop the held textures
        std::string fileName;
    };
    unsigned ThreadMain(const std::atomic<bool>* stop);
    void Enqueue(Command command);

    bool enabled_ = false;
    QelSDK::CCriticalSection queueLock_;
    std::deque<Command> queue_;
    bool overflowLogged_ = false;  // under the queue lock
    QelSDK::CCriticalSection loadedLock_;
    std::list<QelSDK::CTextuerImage> loaded_;
    QelSDK::CWorkerThread worker_;
};
