/*
 * Plays voice files on numbered channels, turning each public operation into a VOICECOMMAND. Post
 * runs the command at once when unthreaded; otherwise it queues it for WorkerLoop, whose RunNext
 * drops outdated commands and executes the next. queueLock_ guards the queue and is held only
 * briefly, while stateLock_ guards the channels for as long as a command runs. volume_ and mute_
 * are what has been carried out, askedVolume_ and askedMute_ what the caller last wanted.
 */
#include "QelSDK/Sound/QelVoicePlayer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Sound/QelSoundPCMStream.h"

namespace QelSDK {
namespace {

constexpr int kIdlePollMs = 10;
// Ten steps of 2 ms make a fade last at least 20 ms for each playing channel.
constexpr int kFadeSteps = 10;
constexpr int kFadeStepMs = 2;

bool DiscardedByNewerLoad(const VOICECOMMAND& c) {
    // Volume, mute and stop commands still apply after any load.
    return c.kind == kVoiceLoad || c.kind == kVoicePlay || c.kind == kVoicePlayAll;
}

}  // namespace

// worker_ is the first member and so is destroyed last, after the queue, locks and channels; the
// thread must therefore be stopped here.
CVoicePlayer::~CVoicePlayer() { worker_.Stop(); }

int CVoicePlayer::Initialize(bool threaded) {
    threaded_ = threaded;
    if (threaded) {
        worker_.SetFunction([this](const std::atomic<bool>* stop) { return WorkerLoop(stop); });
        worker_.Start(2);
    }
    return 0;
}

void CVoicePlayer::LoadFile(const std::string& file) { Post({kVoiceLoad, 0, {file}}); }
void CVoicePlayer::Load(const std::vector<std::string>& files) { Post({kVoiceLoad, 0, files}); }
void CVoicePlayer::Play(int channel) { Post({kVoicePlay, channel, {}}); }
void CVoicePlayer::PlayAll() { Post({kVoicePlayAll, 0, {}}); }
void CVoicePlayer::StopAll() { Post({kVoiceStopAll, 0, {}}); }
void CVoicePlayer::SetVolume(int volume) {
    askedVolume_ = volume;
    Post({kVoiceVolume, volume, {}});
}
void CVoicePlayer::SetMute(bool mute) {
    askedMute_ = mute;
    Post({kVoiceMute, mute ? 1 : 0, {}});
}

void CVoicePlayer::Post(VOICECOMMAND command) {
    if (!threaded_) {
        Execute(command);
        return;
    }
    queueLock_.Enter();
    queue_.push_back(std::move(command));
    // Counted under the same lock as the push, so pending_ matches the queue's length whenever
    // queueLock_ is free.
    ++pending_;
    queueLock_.Leave();
}

void CVoicePlayer::Execute(const VOICECOMMAND& command) {
    switch (command.kind) {
        case kVoiceLoad:
            LoadChannels(command.files);
            break;
        case kVoicePlay:
            PlayChannel(command.value);
            break;
        case kVoicePlayAll:
            for (int i = 0; i < static_cast<int>(channels_.size()); ++i) PlayChannel(i);
            break;
        case kVoiceStopAll:
            // Channels fade one after another, so three playing voices take at least 60 ms.
            for (auto& sound : channels_)
                if (sound) FadeOutAndStop(*sound);
            break;
        case kVoiceVolume:
            volume_ = command.value;
            // Silent channels need no change: PlayChannel applies volume_ when they start.
            for (auto& sound : channels_)
                if (sound && sound->IsPlay()) sound->SetVolume(volume_);
            break;
        case kVoiceMute:
            mute_ = command.value != 0;
            // Muting stops the voices without a fade, and unmuting does not resume them.
            if (mute_)
                for (auto& sound : channels_)
                    if (sound && sound->IsPlay()) sound->Stop();
            break;
        default:
            break;
    }
}

void CVoicePlayer::LoadChannels(const std::vector<std::string>& files) {
    channels_.resize(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        // An empty name leaves the channel as it was, since resize keeps the sounds already there.
        if (files[i].empty()) continue;
        auto sound = std::make_shared<CSoundPCMStream>();
        channels_[i] = sound;
        // A sound that fails to load stays in its channel with an empty file name, by which
        // PlayChannel knows to skip it.
        if (sound->Load(files[i]) != 0) {
            AssertReport(QEL_HERE, true, SJIS("%s ファイルがありません"), files[i].c_str());
            break;
        }
    }
}

void CVoicePlayer::PlayChannel(int channel) {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
    ISound* sound = channels_[channel].get();
    // A play asked for while muted is dropped, not kept for later.
    if (!sound || mute_ || sound->GetFileName().empty()) return;
    // Looping goes off before the seek, because SetPosition already decodes ahead and would wrap a
    // short voice round to its start.
    sound->SetLoop(false);
    sound->SetPosition(0);
    sound->SetVolume(volume_);
    sound->Play();
}

void CVoicePlayer::FadeOutAndStop(ISound& sound) {
    if (!sound.IsPlay()) return;
    for (int n = kFadeSteps; n >= 1; --n) {
        // A volume of 5000 steps through 5000, 4500 and so on down to 500. The buffer is left at
        // that last value, which PlayChannel replaces before the next play.
        sound.SetVolume(n * volume_ / kFadeSteps);
        std::this_thread::sleep_for(std::chrono::milliseconds(kFadeStepMs));
    }
    sound.Stop();
}

bool CVoicePlayer::IsEnd() {
    if (!threaded_) {
        for (auto& sound : channels_)
            if (sound && sound->IsPlay()) return false;
        return true;
    }
    // A command waiting or being carried out counts as not ended; with none
    // the worker is idle, so the channels' lock is free at once.
    if (pending_.load() > 0) return false;
    stateLock_.Enter();
    bool playing = std::any_of(channels_.begin(), channels_.end(),
                               [](const auto& sound) { return sound && sound->IsPlay(); });
    stateLock_.Leave();
    return !playing;
}

// When threaded, the caller must hold stateLock_, since a load may resize channels_ or replace its
// sounds.
float CVoicePlayer::LevelOf(int channel) {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return 0.0f;
    ISound* sound = channels_[channel].get();
    float level = 0.0f;
    if (!sound || !sound->IsPlay() || !sound->GetCurrentLevel(&level)) return 0.0f;
    return level;
}

float CVoicePlayer::GetLevel(int channel) {
    if (!threaded_) return LevelOf(channel);
    // A load in progress is not waited for.
    if (loading_) return 0.0f;
    stateLock_.Enter();
    float level = LevelOf(channel);
    stateLock_.Leave();
    return level;
}

bool CVoicePlayer::RunNext() {
    queueLock_.Enter();
    if (queue_.empty()) {
        queueLock_.Leave();
        return false;
    }
    auto newestLoad = std::find_if(queue_.rbegin(), queue_.rend(),
                                   [](const VOICECOMMAND& c) { return c.kind == kVoiceLoad; });
    if (newestLoad != queue_.rend()) {
        // A reverse iterator's base lies one past its element, so stepping back gives the newest
        // load itself, which stays queued. With play, volume, load A, play all, load B, play
        // waiting, only volume, load B and the last play remain, and volume runs first.
        auto end = std::prev(newestLoad.base());
        for (auto it = queue_.begin(); it != end;) {
            if (!DiscardedByNewerLoad(*it)) {
                ++it;
                continue;
            }
            it = queue_.erase(it);
            --pending_;
        }
    }
    // Works on a copy and leaves the original at the front, so callers can post during a long load
    // while pending_ still counts this command and IsEnd answers false.
    VOICECOMMAND command = queue_.front();
    queueLock_.Leave();

    stateLock_.Enter();
    if (command.kind == kVoiceLoad) loading_ = true;
    Execute(command);
    loading_ = false;
    stateLock_.Leave();

    queueLock_.Enter();
    // The front is still the command just executed, because Post only appends and only the
    // worker's rounds remove.
    queue_.pop_front();
    --pending_;
    queueLock_.Leave();
    return true;
}

unsigned CVoicePlayer::WorkerLoop(const std::atomic<bool>* stop) {
    while (!stop->load())
        // Never sleeps holding the queue: callers post at any time.
        if (!RunNext()) std::this_thread::sleep_for(std::chrono::milliseconds(kIdlePollMs));
    return 0;
}

}  // namespace QelSDK
