/*
 * Plays effects from slots that each hold a sound, its fade and the number of plays still to come.
 * Load fills a slot, Play checks the pause switch and the guard before handing over to Start, and
 * Update moves the fades and starts the repeats. They meet in playsLeft, where -1 marks an endless
 * loop. Nothing is locked, so the calls belong on one thread.
 */
#include "QelSDK/Sound/QelSEPlayer.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Sound/QelSoundPCMStatic.h"
#include "QelSDK/Sound/QelSoundPCMStream.h"

namespace QelSDK {

CSEPlayer::CSEPlayer() : slots_(30) {}

CSEPlayer::SLOT* CSEPlayer::Loaded(unsigned slot) {
    if (slot >= slots_.size() || !slots_[slot].sound) return nullptr;
    return &slots_[slot];
}

int CSEPlayer::VolumeOf(const SLOT& s) const {
    return static_cast<int>(s.fade.GetValue() * static_cast<float>(masterVolume_));
}

int CSEPlayer::Load(unsigned slot, const std::string& file, bool streamed) {
    // A slot number from a script must not grow the table without bound.
    if (slot >= kMaxSlots) {
        LogMessage(QEL_HERE, 0, SJIS("範囲外の値です %d"), static_cast<int>(slot));
        return 1;
    }
    std::shared_ptr<ISound> sound;
    if (streamed)
        sound = std::make_shared<CSoundPCMStream>();
    else
        sound = std::make_shared<CSoundPCMStatic>();
    // Loaded before the slot is touched, so a failure changes nothing. Slot 40 then grows a table
    // of 30 to 41.
    if (sound->Load(file) != 0) return 1;
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    slots_[slot] = SLOT{std::move(sound), 0, 0, {1.0f, 1.0f, 0, 0}};
    return 0;
}

void CSEPlayer::Play(unsigned slot, int count) {
    if (slot >= slots_.size()) return;
    SLOT& s = slots_[slot];
    if (paused_) {
        // Only an endless loop is remembered, to start on resume.
        if (count == -1) s.playsLeft = -1;
        return;
    }
    AssertReport(QEL_HERE, !s.sound, SJIS("ＳＥが読み込まれていません"));
    if (!s.sound) return;
    // 1 to 5 frames after a start the same effect is not started again.
    if (s.framesSinceStart != 0 && s.framesSinceStart < retriggerGuard_) return;
    Start(slot, count);
}

void CSEPlayer::Start(unsigned slot, int count) {
    SLOT& s = slots_[slot];
    // Has to come before playsLeft is set, because Stop zeroes it.
    if (s.sound->IsPlay()) Stop(slot);
    if (count < 0) {
        s.sound->SetLoop(true);
        s.playsLeft = -1;
    } else {
        // A count of 3 leaves 2 plays for Update to start.
        s.playsLeft = count - 1;
    }
    s.framesSinceStart = 0;
    s.sound->SetVolume(VolumeOf(s));
    s.sound->Play();
}

void CSEPlayer::Stop(unsigned slot) {
    SLOT* s = Loaded(slot);
    if (!s) return;
    s->sound->Stop();
    // Otherwise Update would find the sound silent with plays left and start it again. The zero
    // below lets a Play right after a Stop past the guard.
    s->playsLeft = 0;
    s->framesSinceStart = 0;
    s->sound->SetPosition(0);
}

void CSEPlayer::StopAll() {
    for (unsigned i = 0; i < slots_.size(); ++i) Stop(i);
}

bool CSEPlayer::IsPlay(unsigned slot) {
    SLOT* s = Loaded(slot);
    return s && s->sound->IsPlay();
}

void CSEPlayer::SetFade(unsigned slot, float target, int frames) {
    SLOT* s = Loaded(slot);
    if (!s) return;
    s->fade.SetTarget(target, frames);
    s->sound->SetVolume(VolumeOf(*s));
}

void CSEPlayer::FadeIn(unsigned slot, int frames) {
    // Drops the level first, so that the rise begins from silence. The effect itself is not
    // started here.
    SetFade(slot, 0.0f, 0);
    SetFade(slot, 1.0f, frames);
}

// The effect is not stopped at the end: an endless one runs on silently until Stop.
void CSEPlayer::FadeOut(unsigned slot, int frames) { SetFade(slot, 0.0f, frames); }

void CSEPlayer::SetMasterVolume(int volume) {
    masterVolume_ = volume;
    for (SLOT& s : slots_)
        if (s.sound) s.sound->SetVolume(VolumeOf(s));
}

void CSEPlayer::Pause(bool pause) {
    paused_ = pause;
    if (pause) {
        for (SLOT& s : slots_) {
            if (!s.sound) continue;
            s.sound->Stop();
            // Endless loops keep their -1 as the mark for the resume; a Stop during the pause
            // clears it, and that loop stays off.
            if (s.playsLeft != -1) {
                s.playsLeft = 0;
                s.framesSinceStart = 0;
            }
        }
        return;
    }
    // A resume is not a new play, so the re-trigger guard does not hold it.
    for (unsigned i = 0; i < slots_.size(); ++i) {
        if (slots_[i].playsLeft != -1) continue;
        // While paused, Play notes a loop without looking for a sound, so the slot can be empty
        // here.
        AssertReport(QEL_HERE, !slots_[i].sound, SJIS("ＳＥが読み込まれていません"));
        if (slots_[i].sound) Start(i, -1);
    }
}

void CSEPlayer::Update() {
    for (SLOT& s : slots_) {
        if (!s.sound) continue;
        if (s.sound->IsPlay()) {
            if (s.fade.frames != 0 && s.fade.elapsed < s.fade.frames) {
                ++s.fade.elapsed;
                s.sound->SetVolume(VolumeOf(s));
            }
            // Repeats do not reset this, so the guard counts from the first start.
            ++s.framesSinceStart;
        } else if (s.playsLeft > 0) {
            --s.playsLeft;
            s.sound->Play();
        } else if (s.playsLeft != -1) {
            s.playsLeft = 0;
            s.framesSinceStart = 0;
        }
    }
}

}  // namespace QelSDK
