// The sound statements of the story scene: music, sound effects and
// voices, with the scene's own record of what plays (for the resume data).
// Script sound-effect slots 0 to 89 are player slots 10 to 99; the lower
// player slots belong to the system sounds of the menus and windows.
#include <algorithm>

#include "CSystemData.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Sound/QelBGMPlayerEx.h"
#include "QelSDK/Sound/QelSEPlayer.h"
#include "QelSDK/Sound/QelVoicePlayer.h"
#include "platform/system/FileSystem.h"
#include "scene/adv/CSceneAdvImpl.h"

namespace {
// Carries out the script's music, sound effect and voice statements. Each handler evaluates its
// argument texts, drives the player if there is one, and updates the scene's record: bgmTrack_,
// bgmVolume_, soundEffects_ or pageVoices_. GetResumeData later writes that record, so it has to
// follow the script even when nothing is heard. The handlers return false, because none of them
// makes the script wait.
constexpr int kFirstScriptSlot = 10;
// The last slot is 89 + 10 = 99, the highest that RestoreSoundEffect accepts, so the two ranges
// must change together.
constexpr int kScriptSlotCount = 90;
}  // namespace

// Argument 89 gives 99; 90 is reported and gives -1. Callers must test for -1 before they cast the
// slot to unsigned or index soundEffects_, which would create a record for it.
int CSceneAdvImpl::PlayerSlot(const std::string& argument) {
    const int slot = EvaluateExpression(argument);
    const bool outside = slot < 0 || slot >= kScriptSlotCount;
    QelSDK::AssertReport(QEL_HERE, outside, SJIS("範囲外の番号です %d"), slot);
    return outside ? -1 : slot + kFirstScriptSlot;
}

bool CSceneAdvImpl::OnVoice(const Tokens& tokens) {
    int layer = -1;
    const int voice = FileNumberArgument(tokens[2]);
    const std::string path = VoicePathFromNumber(voice);
    if (tokens[1] == "none") {
        // Only a voice without a layer is checked for its file; if that is missing, the statement
        // leaves the current lip sync and the page's voices alone.
        if (!platform::FileExists(path)) return false;
    } else {
        layer = EvaluateExpression(tokens[1]);
    }
    // Emptying the lip sync list first gives the new layer place 0, the number that Play is given
    // below.
    StopLipSync();
    // Recorded before the skip test, so the backlog and the resume data also get a voice that was
    // skipped.
    pageVoices_.push_back(path);
    if (IsSkipping() || !services_.voice) return false;
    services_.voice->LoadFile(path);
    StartLipSync(layer);
    if (IsVoiceOn(voice)) services_.voice->Play(0);
    return false;
}

bool CSceneAdvImpl::OnBgmPlay(const Tokens& tokens) {
    const int track = EvaluateExpression(tokens[1]);
    const int start = tokens.size() > 2 ? EvaluateExpression(tokens[2]) : 0;
    // A missing argument loops; a given one loops only if it is exactly 1.
    const bool loop = tokens.size() > 3 ? EvaluateExpression(tokens[3]) == 1 : true;
    if (systemData_) systemData_->SetBGMFlag(track);
    if (services_.bgm) services_.bgm->Play(static_cast<unsigned>(track), start, loop);
    bgmTrack_ = track;
    return false;
}

bool CSceneAdvImpl::OnBgmStop(const Tokens&) {
    if (services_.bgm) services_.bgm->FadePlay(10, -1, 0, true);
    // With -1 the resume data gets no "playbgm" tag, and loading it fades the music out.
    bgmTrack_ = -1;
    return false;
}

bool CSceneAdvImpl::OnBgmFade(const Tokens& tokens) {
    // With a time alone the music fades out, in 10 ticks when instant; with a track as well it
    // changes to that track, without a fade when instant.
    if (tokens.size() == 2) {
        const int ticks = IsInstant() ? 10 : EvaluateExpression(tokens[1]);
        if (services_.bgm) services_.bgm->FadePlay(ticks, -1, 0, true);
        bgmTrack_ = -1;
        return false;
    }
    const int ticks = EvaluateExpression(tokens[1]);
    const int track = EvaluateExpression(tokens[2]);
    const int start = tokens.size() > 3 ? EvaluateExpression(tokens[3]) : 0;
    if (services_.bgm) {
        if (IsInstant())
            services_.bgm->Play(static_cast<unsigned>(track), start, true);
        else
            services_.bgm->FadePlay(ticks, track, start, true);
    }
    bgmTrack_ = track;
    if (systemData_) systemData_->SetBGMFlag(track);
    return false;
}

bool CSceneAdvImpl::OnBgmVolume(const Tokens& tokens) {
    // The record keeps the script's value, while the player gets at least 0, as a negative number
    // would wrap to a huge unsigned one. A volume of -5 is sent as 0, and loading the resume data
    // also clamps it to 0.
    bgmVolume_ = EvaluateExpression(tokens[1]);
    if (services_.bgm)
        services_.bgm->FadeVolume(static_cast<unsigned>(std::max(0, bgmVolume_)),
                                  EvaluateExpression(tokens[2]));
    return false;
}

bool CSceneAdvImpl::LoadSoundEffect(const Tokens& tokens, bool streamed) {
    const int slot = PlayerSlot(tokens[1]);
    const int id = FileNumberArgument(tokens[2]);
    const auto entry = soundList_.find(id);
    if (entry == soundList_.end()) {
        QelSDK::AssertReport(QEL_HERE, true, SJIS("%d はファイル名が不明です"), id);
        return false;
    }
    if (slot < 0) return false;
    if (services_.se &&
        services_.se->Load(static_cast<unsigned>(slot), entry->second, streamed) != 0)
        QelSDK::AssertReport(QEL_HERE, true, SJIS("ファイルの読み込みに失敗 %d %s"), id,
                             entry->second.c_str());
    // The record is made even if the load failed, so a resume tries the same file again.
    AdvSoundEffect& record = soundEffects_[slot];
    record.file = entry->second;
    record.streamed = streamed;
    // Loading does not start the sound; OnSEPlay sets this flag when a loop begins.
    record.looping = false;
    // A streamed load keeps the volume already recorded for the slot.
    if (!streamed) record.volume = 100;
    if (services_.resetFrameClock) services_.resetFrameClock();
    return false;
}

bool CSceneAdvImpl::OnSELoad(const Tokens& tokens) { return LoadSoundEffect(tokens, false); }
bool CSceneAdvImpl::OnSEStream(const Tokens& tokens) { return LoadSoundEffect(tokens, true); }

bool CSceneAdvImpl::OnSEPlay(const Tokens& tokens) {
    const int slot = PlayerSlot(tokens[1]);
    const int count = EvaluateExpression(tokens[2]);
    const bool force = tokens.size() > 3 && EvaluateExpression(tokens[3]) != 0;
    if (slot < 0) return false;
    // While instant, a sound with a count of 0 or more is dropped unless forced, but a negative
    // count still plays. For example, count 1 is silent and -1 starts.
    bool play = force || count < 0 || !IsInstant();
    if (play && services_.se) services_.se->Play(static_cast<unsigned>(slot), count);
    // A resume restarts only slots with this flag, so a forced play is not repeated there.
    soundEffects_[slot].looping = !force && count == -1;
    return false;
}

bool CSceneAdvImpl::OnSEStop(const Tokens& tokens) {
    if (tokens.size() < 2) return false;
    const int slot = PlayerSlot(tokens[1]);
    if (slot < 0) return false;
    if (services_.se) services_.se->Stop(static_cast<unsigned>(slot));
    // The file stays in the record: a resume loads it again but does not play it.
    soundEffects_[slot].looping = false;
    return false;
}

bool CSceneAdvImpl::OnSEFadeIn(const Tokens& tokens) {
    const int slot = PlayerSlot(tokens[1]);
    if (slot < 0) return false;
    const int frames = IsInstant() ? 0 : EvaluateExpression(tokens[2]);
    if (services_.se) services_.se->FadeIn(static_cast<unsigned>(slot), frames);
    // The record takes the end of the fade at once, so a save made halfway through resumes at full
    // volume.
    soundEffects_[slot].volume = 100;
    return false;
}

bool CSceneAdvImpl::OnSEFadeOut(const Tokens& tokens) {
    const int slot = PlayerSlot(tokens[1]);
    if (slot < 0) return false;
    const int frames = IsInstant() ? 0 : EvaluateExpression(tokens[2]);
    if (services_.se) services_.se->FadeOut(static_cast<unsigned>(slot), frames);
    soundEffects_[slot].volume = 0;
    return false;
}

bool CSceneAdvImpl::OnSEVolume(const Tokens& tokens) {
    const int slot = PlayerSlot(tokens[1]);
    if (slot < 0) return false;
    const int percent = EvaluateExpression(tokens[2]);
    const int frames = IsInstant() ? 0 : EvaluateExpression(tokens[3]);
    if (services_.se) services_.se->SetFade(static_cast<unsigned>(slot), percent * 0.01f, frames);
    // Stored as a percentage; RestoreSoundEffect clamps it to 0 to 100 and applies the same 0.01
    // factor.
    soundEffects_[slot].volume = percent;
    return false;
}
