/*
 * Passes commands from the calling thread to one worker through a locked queue. The worker wakes
 * at intervals, copies the front command, carries it out and only then removes it, so an empty
 * queue means finished work. Loaded textures sit in a second list under its own lock, and the two
 * locks are never held together, which rules out a deadlock between them.
 */
#include "CTexturePreloader.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "platform/system/Clock.h"

namespace {
constexpr int kLoad = 0;
constexpr int kDropAll = 1;
constexpr std::uint32_t kPassMilliseconds = 30;
constexpr int kNormalPriority = 2;

// Holds a lock for a scope.
class Hold {
public:
    explicit Hold(QelSDK::CCriticalSection& lock) : lock_(lock) { lock_.Enter(); }
    ~Hold() { lock_.Leave(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    QelSDK::CCriticalSection& lock_;
};
}  // namespace

CTexturePreloader::~CTexturePreloader() {
    // The worker must end first, or it could still add to the list being cleared.
    Stop();
    Hold hold(loadedLock_);
    loaded_.clear();
}

void CTexturePreloader::Start(bool enabled) {
    enabled_ = enabled;
    if (!enabled) return;
    // The function has to be in place before the thread starts.
    worker_.SetFunction([this](const std::atomic<bool>* stop) { return ThreadMain(stop); });
    worker_.Start(kNormalPriority);
}

void CTexturePreloader::Enqueue(Command command) {
    Hold hold(queueLock_);
    // A clear is exempt from the limit, so it still gets in when loads have filled the queue. As
    // clears at the back merge, the queue peaks at 257: 256 commands and one clear.
    if (command.code == kDropAll) {
        // One clear after the last load does all that more would.
        if (queue_.empty() || queue_.back().code != kDropAll) queue_.push_back(std::move(command));
        return;
    }
    if (queue_.size() >= kMaxQueued) {
        if (!overflowLogged_) {
            QelSDK::LogMessage(QEL_HERE, 0, SJIS("先読みの要求が多すぎます %s"),
                               command.fileName.c_str());
            overflowLogged_ = true;
        }
        return;
    }
    queue_.push_back(std::move(command));
}

void CTexturePreloader::Request(const std::string& fileName) {
    if (enabled_) Enqueue({kLoad, fileName});
}

void CTexturePreloader::Clear() {
    if (enabled_) Enqueue({kDropAll, std::string()});
}

bool CTexturePreloader::IsIdle() {
    if (!enabled_) return true;
    Hold hold(queueLock_);
    return queue_.empty();
}

void CTexturePreloader::Stop() { worker_.Stop(); }

std::size_t CTexturePreloader::GetLoadedCount() {
    Hold hold(loadedLock_);
    return loaded_.size();
}

unsigned CTexturePreloader::ThreadMain(const std::atomic<bool>* stop) {
    bool last = false;
    while (!last) {
        platform::Sleep(kPassMilliseconds);
        // Read before the queue is looked at, so the pass that sees the stop still carries out a
        // waiting front command before the loop ends.
        last = stop->load();
        Command command;
        {
            Hold hold(queueLock_);
            if (queue_.empty()) continue;
            // The command stays queued while it runs, so that IsIdle answers
            // true only once it is done.
            command = queue_.front();
        }
        if (command.code == kLoad) {
            bool room;
            {
                Hold hold(loadedLock_);
                // The answer stays good after the lock is released, because only this thread adds
                // textures.
                room = loaded_.size() < kMaxLoaded;
            }
            if (room) {
                QelSDK::CTextuerImage texture;
                texture.Load(command.fileName);
                Hold hold(loadedLock_);
                loaded_.push_back(std::move(texture));
            } else {
                // The flag is shared with Enqueue, so it needs the queue lock here too.
                Hold hold(queueLock_);
                if (!overflowLogged_) {
                    QelSDK::LogMessage(QEL_HERE, 0, SJIS("先読みの要求が多すぎます %s"),
                                       command.fileName.c_str());
                    overflowLogged_ = true;
                }
            }
        } else {
            std::list<QelSDK::CTextuerImage> dropped;
            {
                Hold hold(loadedLock_);
                dropped.swap(loaded_);
            }
            // Released outside the lock; a fresh episode may log again.
            dropped.clear();
            Hold hold(queueLock_);
            overflowLogged_ = false;
        }
        Hold hold(queueLock_);
        // The front is still the command just run, since Enqueue only adds at the back.
        if (!queue_.empty()) queue_.pop_front();
    }
    Hold hold(queueLock_);
    // Leftover commands will not run, and IsIdle would stay false if they remained.
    queue_.clear();
    return 0;
}
