#pragma once
// Background music: streamed sounds with their own fades for cross-fades
// and fade-outs, under a master level with a fade of its own. Callers post
// requests; the worker carries them out and advances the fades in ticks of
// at least 16 ms.

#include <atomic>
#include <deque>
#include <list>
#include <memory>
#include <string>

#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/FrameWork/Windows/QelCriticalSection.h"
#include "QelSDK/FrameWork/Windows/QelWorkerThread.h"
#include "QelSDK/Sound/QelBGMMessage.h"
#include "QelSDK/Sound/QelSoundPCMStream.h"

namespace QelSDK {

class CBGMPlayer {
public:
    CBGMPlayer() = default;
    // Stops the worker, then lets the streams go.
    virtual ~CBGMPlayer();
    CBGMPlayer(const CBGMPlayer&) = delete;
    CBGMPlayer& operator=(const CBGMPlayer&) = delete;

    // Starts the worker. Answers 0.
    int Start();
    void Play(const std::string& file, int start, int loopStart);
    void FadePlay(int ticks, const std::string& file, int start, int loopStart);
    // The current file becomes empty until Resume or new music.
    void Stop();
    // Plays the stopped streams on; the file Stop cleared is current again
    // unless other music was asked for since.
    void Resume();
    void SetVolume(int volume);
    // Moves the master level to `percent` of the volume over `ticks`.
    void FadeVolume(unsigned percent, int ticks);
    void SetMute(bool mute);
    bool IsMute();
    std::string GetCurrentFile() { return currentFile_; }

protected:
    // One round of the worker, without its wait: advances the fades, then
    // carries out every queued request.
    void Tick();

private:
    struct STREAM {
        std::shared_ptr<CSoundPCMStream> sound;
        bool fadingOut = false;
        CLinearValue<float> fade{1.0f, 1.0f, 0, 0};
    };

    void Post(std::shared_ptr<MessageBase> message);
    void AdvanceFades();
    void Carry(const MessageBase& message);
    void CarryFade(const MessageFADE& fade);
    std::shared_ptr<CSoundPCMStream> MakeStream(const std::string& file, int start, int loopStart);
    int MasterLevel() const;
    static int StreamVolume(const STREAM& s, int master);
    unsigned WorkerLoop(const std::atomic<bool>* stop);

    std::list<STREAM> streams_;
    int masterVolume_ = 10000;
    CLinearValue<float> masterFade_{1.0f, 1.0f, 0, 0};
    bool changed_ = false;
    std::string currentFile_;
    std::string stoppedFile_;  // the current file at the last Stop, until new music
    CCriticalSection lock_;
    std::deque<std::shared_ptr<MessageBase>> queue_;
    int playing_ = 0;
    bool mute_ = false;
    CWorkerThread worker_;
};

}  // namespace QelSDK
