#pragma once
// The spoken lines: channels of streamed sounds, one voice file each.
// Unthreaded, every operation acts at once; threaded, operations are posted
// to a queue that the player's own thread carries out, so that opening and
// decoding a voice never hold up the caller. Stopping fades out in ten
// short steps.

#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/FrameWork/Windows/QelCriticalSection.h"
#include "QelSDK/FrameWork/Windows/QelWorkerThread.h"
#include "QelSDK/Sound/QelSound.h"

namespace QelSDK {

struct VOICECOMMAND {
    int kind;  // one of the kVoice... kinds below
    int value;
    std::vector<std::string> files;
};

inline constexpr int kVoiceLoad = 0;
inline constexpr int kVoicePlay = 1;
inline constexpr int kVoicePlayAll = 4;
inline constexpr int kVoiceStopAll = 5;
inline constexpr int kVoiceVolume = 7;
inline constexpr int kVoiceMute = 8;

class CVoicePlayer {
public:
    CVoicePlayer() = default;
    // Stops the worker before the queue and the channels it uses go.
    virtual ~CVoicePlayer();
    CVoicePlayer(const CVoicePlayer&) = delete;
    CVoicePlayer& operator=(const CVoicePlayer&) = delete;

    // Chooses the mode once; threaded starts the worker. Answers 0.
    int Initialize(bool threaded);
    void LoadFile(const std::string& file);
    void Load(const std::vector<std::string>& files);
    void Play(int channel);
    void PlayAll();
    void StopAll();
    void SetVolume(int volume);
    void SetMute(bool mute);
    // The volume and mute last asked for (a threaded player may not have
    // carried them out yet).
    int GetVolume() const { return askedVolume_; }
    bool IsMute() const { return askedMute_; }
    // No channel plays and, when threaded, nothing waits in the queue or is
    // being carried out. Never waits for the worker (asked every frame).
    bool IsEnd();
    // The channel's level from 0 to 100; 0 when it does not play.
    float GetLevel(int channel);

protected:
    // One round of the worker: carries out the next command, after a newer
    // load has made earlier loads and plays pointless. False when the queue
    // was empty.
    bool RunNext();

private:
    void Post(VOICECOMMAND command);
    void Execute(const VOICECOMMAND& command);
    void LoadChannels(const std::vector<std::string>& files);
    void PlayChannel(int channel);
    void FadeOutAndStop(ISound& sound);
    float LevelOf(int channel);
    unsigned WorkerLoop(const std::atomic<bool>* stop);

    CWorkerThread worker_;
    std::list<VOICECOMMAND> queue_;
    CCriticalSection queueLock_;
    CCriticalSection stateLock_;
    std::vector<std::shared_ptr<ISound>> channels_;
    bool mute_ = false;
    int volume_ = 5000;
    bool askedMute_ = false;
    int askedVolume_ = 5000;
    std::atomic<bool> loading_{false};
    // Commands posted and not yet carried out to the end (threaded).
    std::atomic<int> pending_{0};
    bool threaded_ = false;
};

}  // namespace QelSDK
