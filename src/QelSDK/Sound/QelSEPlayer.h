#pragma once
// Sound effects in numbered slots, played on the main thread and advanced
// once per frame: repeat counts, a re-trigger guard and per-slot fades.

#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Sound/QelSound.h"

namespace QelSDK {

class CSEPlayer {
public:
    CSEPlayer();
    virtual ~CSEPlayer() = default;

    // 0, or 1 when the sound does not load (the slot keeps what it held) or
    // the slot number lies beyond the slots a player can have.
    int Load(unsigned slot, const std::string& file, bool streamed);
    // Count 1 plays once, n plays n times in a row, a negative count loops
    // until stopped.
    void Play(unsigned slot, int count);
    void Stop(unsigned slot);
    void StopAll();
    bool IsPlay(unsigned slot);
    void SetFade(unsigned slot, float target, int frames);
    void FadeIn(unsigned slot, int frames);
    void FadeOut(unsigned slot, int frames);
    void SetMasterVolume(int volume);
    // The sound-effect switch: pausing stops everything, resuming restarts
    // the endless loops.
    void Pause(bool pause);
    int GetMasterVolume() const { return masterVolume_; }
    bool IsPause() const { return paused_; }
    // Once per frame.
    void Update();

    // The most slots a player grows to.
    static constexpr unsigned kMaxSlots = 1024;

private:
    struct SLOT {
        std::shared_ptr<ISound> sound;
        int playsLeft = 0;  // -1 endless, 0 nothing pending, n further plays
        int framesSinceStart = 0;
        CLinearValue<float> fade{1.0f, 1.0f, 0, 0};
    };

    SLOT* Loaded(unsigned slot);
    // Starts a loaded slot's effect, past the re-trigger guard.
    void Start(unsigned slot, int count);
    int VolumeOf(const SLOT& s) const;

    std::vector<SLOT> slots_;
    int masterVolume_ = 10000;
    bool paused_ = false;
    int retriggerGuard_ = 6;
};

}  // namespace QelSDK
