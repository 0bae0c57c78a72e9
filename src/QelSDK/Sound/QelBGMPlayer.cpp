/*
 * Plays background music on a worker thread. The public calls note the current file and queue a
 * request, or set the master fade and mute under lock_; a worker round advances the fades, then
 * carries out the queue in posting order. While the worker runs, only it changes streams_ and
 * playing_, so they go without the lock; queue_, masterFade_, mute_ and changed_ are shared and
 * need it. currentFile_ tells what was asked for, not what loaded, and is used on the calling side
 * alone.
 */
#include "QelSDK/Sound/QelBGMPlayer.h"

#include <algorithm>
#include <cstdint>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "platform/system/Clock.h"

namespace QelSDK {
namespace {

constexpr std::uint32_t kTickMs = 16;

// A fade of 60 frames runs while elapsed is 0 to 59; one of 0 frames never runs.
bool Running(const CLinearValue<float>& v) { return v.frames != 0 && v.elapsed < v.frames; }

}  // namespace

CBGMPlayer::~CBGMPlayer() {
    // The worker goes first, since it works on both containers.
    worker_.Stop();
    queue_.clear();
    streams_.clear();
}

int CBGMPlayer::Start() {
    masterFade_ = {1.0f, 1.0f, 0, 0};
    playing_ = 0;
    worker_.SetFunction([this](const std::atomic<bool>* stop) { return WorkerLoop(stop); });
    worker_.Start(2);
    return 0;
}

void CBGMPlayer::Post(std::shared_ptr<MessageBase> message) {
    lock_.Enter();
    queue_.push_back(std::move(message));
    lock_.Leave();
}

void CBGMPlayer::Play(const std::string& file, int start, int loopStart) {
    currentFile_ = file;
    stoppedFile_.clear();
    Post(std::make_shared<MessagePLAY>(file, start, loopStart));
}

void CBGMPlayer::FadePlay(int ticks, const std::string& file, int start, int loopStart) {
    currentFile_ = file;
    stoppedFile_.clear();
    Post(std::make_shared<MessageFADE>(ticks, file, start, loopStart));
}

void CBGMPlayer::Stop() {
    // Kept for Resume, which plays the stopped streams again.
    if (!currentFile_.empty()) stoppedFile_ = currentFile_;
    // A second Stop finds this empty and leaves stoppedFile_ alone, so Resume still restores the
    // name.
    currentFile_.clear();
    Post(std::make_shared<MessageSTOP>());
}

void CBGMPlayer::Resume() {
    // The stopped music plays again, so it is the current file again (a
    // later Play of it goes on instead of starting it anew).
    if (!stoppedFile_.empty()) {
        currentFile_ = stoppedFile_;
        stoppedFile_.clear();
    }
    Post(std::make_shared<MessageRESUME>());
}

void CBGMPlayer::SetVolume(int volume) { Post(std::make_shared<MessageVOLUME>(volume)); }

void CBGMPlayer::FadeVolume(unsigned percent, int ticks) {
    AssertReport(QEL_HERE, percent > 100, SJIS("引数の設定がおかしいです %d"),
                 static_cast<int>(percent));
    // Above full the streams would refuse their level on every tick.
    percent = std::min(percent, 100u);
    lock_.Enter();
    masterFade_.SetTarget(static_cast<float>(percent) * 0.01f, ticks);
    changed_ = true;
    lock_.Leave();
}

void CBGMPlayer::SetMute(bool mute) {
    lock_.Enter();
    if (mute != mute_) {
        mute_ = mute;
        changed_ = true;
    }
    lock_.Leave();
}

bool CBGMPlayer::IsMute() {
    lock_.Enter();
    const bool mute = mute_;
    lock_.Leave();
    return mute;
}

// The caller must hold lock_, as mute_ and the master fade are shared. With the volume at 10000
// and the fade at 0.5 the level is 5000.
int CBGMPlayer::MasterLevel() const {
    return mute_ ? 0 : static_cast<int>(masterFade_.GetValue() * static_cast<float>(masterVolume_));
}

int CBGMPlayer::StreamVolume(const STREAM& s, int master) {
    return static_cast<int>(s.fade.GetValue() * static_cast<float>(master));
}

void CBGMPlayer::Tick() {
    // While the music is stopped its fades stand still and changed_ stays pending. Fades go before
    // requests, so a stream added below takes its first step in the next round.
    if (playing_ == 1) AdvanceFades();
    // Held through Carry too, which needs it for MasterLevel; a Post made meanwhile waits, even
    // while a file loads.
    lock_.Enter();
    while (!queue_.empty()) {
        std::shared_ptr<MessageBase> message = std::move(queue_.front());
        queue_.pop_front();
        Carry(*message);
    }
    lock_.Leave();
}

void CBGMPlayer::AdvanceFades() {
    lock_.Enter();
    bool apply = changed_;
    changed_ = false;
    if (Running(masterFade_)) {
        ++masterFade_.elapsed;
        apply = true;
    }
    // Copied, so that the loop below can run without the lock.
    const int master = MasterLevel();
    lock_.Leave();
    for (auto it = streams_.begin(); it != streams_.end();) {
        // The step that ends a fade still sets its last level; the stream goes one round later.
        if (it->fadingOut && !Running(it->fade)) {
            it = streams_.erase(it);  // the last owner: the sound stops
            continue;
        }
        if (apply || Running(it->fade)) {
            it->fade.Step();
            it->sound->SetVolume(StreamVolume(*it, master));
        }
        ++it;
    }
    if (streams_.empty()) playing_ = 0;
}

std::shared_ptr<CSoundPCMStream> CBGMPlayer::MakeStream(const std::string& file, int start,
                                                        int loopStart) {
    auto sound = std::make_shared<CSoundPCMStream>();
    if (sound->Load(file) != 0) return nullptr;
    sound->SetPosition(start);
    sound->SetVolume(MasterLevel());
    sound->SetLoopStart(loopStart);
    sound->SetLoop(loopStart != -1);
    return sound;
}

void CBGMPlayer::Carry(const MessageBase& message) {
    switch (message.GetKind()) {
        case 0: {
            const auto& play = static_cast<const MessagePLAY&>(message);
            auto sound = MakeStream(play.file, play.start, play.loopStart);
            // The old streams are untouched so far, so a file that does not load leaves the
            // present music playing.
            if (!sound) return;
            streams_.clear();
            streams_.push_back({sound, false, {1.0f, 1.0f, 0, 0}});
            sound->Play();
            playing_ = 1;
            break;
        }
        case 1:
            for (STREAM& s : streams_) s.sound->Stop();
            playing_ = 0;
            break;
        case 2:
            if (streams_.empty() || playing_ == 1) return;
            for (STREAM& s : streams_) s.sound->Play();
            playing_ = 1;
            break;
        case 3:
            CarryFade(static_cast<const MessageFADE&>(message));
            break;
        case 4: {
            masterVolume_ = static_cast<const MessageVOLUME&>(message).volume;
            const int master = MasterLevel();
            for (STREAM& s : streams_) s.sound->SetVolume(StreamVolume(s, master));
            break;
        }
        default:
            break;
    }
}

void CBGMPlayer::CarryFade(const MessageFADE& fade) {
    if (playing_ == 1 && !streams_.empty()) {
        STREAM& newest = streams_.back();
        // The same music goes on.
        if (!newest.fadingOut && newest.sound->GetFileName() == fade.file) return;
        // Streams before the newest are fading out already, so quick changes can have more than
        // two sounding at once.
        newest.fadingOut = true;
        newest.fade.SetTarget(0.0f, fade.ticks);
    }
    // Music stopped before this is over: a later resume must not bring it
    // back, beside the new music or in place of the silence asked for.
    if (playing_ == 0) streams_.clear();
    if (fade.file.empty()) return;
    auto sound = MakeStream(fade.file, fade.start, fade.loopStart);
    // Unlike in a plain play, the old music is fading by now, so a failed load ends in silence.
    if (!sound) return;
    streams_.push_back({sound, false, {0.0f, 1.0f, fade.ticks, 0}});
    sound->Play();
    playing_ = 1;
}

unsigned CBGMPlayer::WorkerLoop(const std::atomic<bool>* stop) {
    while (!stop->load()) {
        std::uint32_t t0 = platform::TimeGetTime();
        Tick();
        // The unsigned difference holds when the timer wraps: from 0xFFFFFFFA to 4 is 10 ms,
        // leaving 6 to sleep. Long rounds are not caught up, so a fade then lasts longer.
        std::uint32_t spent = platform::TimeGetTime() - t0;
        if (spent < kTickMs) platform::Sleep(kTickMs - spent);
    }
    return 0;
}

}  // namespace QelSDK
