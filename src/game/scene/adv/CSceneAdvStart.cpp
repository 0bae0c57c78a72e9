// The story scene's start and end, its services and windows, and its
// interrupt requests (the scenes the story asks to be opened over it).
#include "CSystemData.h"
#include "GameRoutine/CSaveData.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelMouseCursor.h"
#include "QelSDK/Sound/QelBGMPlayerEx.h"
#include "QelSDK/Sound/QelSEPlayer.h"
#include "QelSDK/Sound/QelVoicePlayer.h"
#include "scene/SceneRecords.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CSceneAdvInput.h"
#include "scene/adv/CSystemMenuWindow.h"
#include "scene/adv/CTextWindow.h"

// Sets up and closes a run of the story, and handles the scenes opened over it. SetServices and
// SetWindows come before Start, which fills script variables from the input and the save data and
// then either loads the resume file or runs the script from its beginning. End copies the save
// values back and stops the voices and sound effects. Requests go through interruptRequest_: 0 to
// 2 come from keys, 3 is the quick load, and 4 means no key request, so the system menu is asked.
// ResumeFromInterrupt puts the state right after the opened scene.
void CSceneAdvImpl::SetServices(const AdvServices& services) {
    services_ = services;
    keybord_ = services.keybord;
}

void CSceneAdvImpl::SetWindows(CTextWindow* text, CMenuWindow* choice, CSystemMenuWindow* menu,
                               CBackLogWindow* backlog) {
    // window_ and textWindow_ point to the same window and must be changed together.
    window_ = text;
    textWindow_ = text;
    choice_ = choice;
    menu_ = menu;
    backlog_ = backlog;
}

void CSceneAdvImpl::Start(const CSceneAdvInput& input) {
    autoWait_ = -1;
    // Music that is already playing is taken over as the script's own, so it also reaches the
    // resume data.
    bgmTrack_ = services_.bgm ? services_.bgm->GetTrack() : -1;
    bgmVolume_ = 100;
    interruptRequest_ = 4;
    skipFlag_ = input.skipFlag != 0;
    skipMode_ = input.skipMode != 0;
    autoFlag_ = input.autoFlag != 0;
    choiceOpen_ = false;
    endingMode_ = false;
    if (services_.cursor) services_.cursor->SetCursor(-1);

    // These variables are set before the script runs or the resume data is read, because the
    // script may use them and the saved flag table must be able to replace them.
    variables_[3] = QelSDK::CDataValue(2);
    variables_[4] = QelSDK::CDataValue(input.memoryEntry);
    for (int n = 50; n <= 70; ++n) variables_[n] = QelSDK::CDataValue(0);
    replay_ = input.memoryEntry != 0;
    if (services_.saveData)
        for (int i = 0; i < CSaveData::kValueCount; ++i)
            variables_[100 + i] = QelSDK::CDataValue(services_.saveData->GetValue(i));
    LoadIdLists();

    if (!input.resumeFile.empty()) {
        // This path sets up the windows itself and does not run the script here; on failure it
        // sets finished_.
        StartFromResumeFile(input.resumeFile);
    } else {
        scriptNumber_ = input.scriptNo;
        // Script 120 fades the music out, while 121 keeps what is playing.
        if (scriptNumber_ % 10 == 0) {
            if (services_.bgm) services_.bgm->FadePlay(60, -1, 0, true);
            bgmTrack_ = -1;
        }
        itemIndex_ = 0;
        const std::string path = ScriptPathFromNumber(scriptNumber_);
        if (reader_.Load(path) != 0)
            QelSDK::AssertReport(QEL_HERE, true, SJIS("ファイルの読み込みエラー %s"), path.c_str());
        if (window_ && systemData_) {
            std::string font;
            systemData_->GetFontName(font);
            window_->SetCenter(320, 430);
            window_->SetFont(font, 12, 24);
            window_->SetSpeed(systemData_->GetTextSpeed());
            window_->SetAlpha(systemData_->GetWindowAlpha());
        }
        if (!RunScript()) finished_ = true;
        if (services_.resetFrameClock) services_.resetFrameClock();
    }
    // Done after the resume data, whose flag table may hold older values for variables 11 to 19:
    // the system data wins.
    for (int i = 0; i < 9; ++i)
        variables_[11 + i] = QelSDK::CDataValue(systemData_ && systemData_->IsStamp(i) ? 1 : 0);
}

void CSceneAdvImpl::End(CSceneAdvOutput& output) {
    if (services_.voice) services_.voice->StopAll();
    // Undoes the script's volume so that the next scene starts at 100; the music is not stopped.
    if (services_.bgm) services_.bgm->FadeVolume(100, 0);
    if (services_.saveData) {
        for (int i = 0; i < CSaveData::kValueCount; ++i) {
            int value = 0;
            variables_[100 + i].GetInt(value);
            services_.saveData->SetValue(i, value);
        }
    }
    output.quickLoad = interruptRequest_ == 3 ? 1 : 0;
    output.skipFlag = skipFlag_ ? 1 : 0;
    output.skipMode = skipMode_ ? 1 : 0;
    output.autoFlag = autoFlag_ ? 1 : 0;
    output.fromMemory = replay_ ? 1 : 0;
    // An open choice has pushed a cursor of its own, in OnMenuEnd or on resume, so it takes one
    // more pop.
    if (waitState_ == 4) PopCursor();
    PopCursor();
    if (services_.se) services_.se->StopAll();
}

namespace {
// Returns 0 for a selection that opens no scene, which IsInterruptRequest takes as no request.
int MenuRequestScene(int selection) {
    switch (selection) {
        case 1:
            return SceneNo::Save;
        case 2:
            return SceneNo::Load;
        case 3:
            return SceneNo::Config;
        case 7:
            return SceneNo::Stamp;
        case 9:
            return SceneNo::GotoTittle;
        default:
            return 0;
    }
}
// The numbers differ from the menu's: the configuration is 2 here and 3 there.
int KeyRequestScene(int request) {
    switch (request) {
        case 0:
            return SceneNo::Save;
        case 1:
            return SceneNo::Load;
        case 2:
            return SceneNo::Config;
        default:
            return 0;
    }
}
}  // namespace

// A system-menu entry whose scene cannot be made yet is no request: the
// menu stays open (its entry does nothing).
bool CSceneAdvImpl::IsInterruptRequest() const {
    if (interruptRequest_ == 0 || interruptRequest_ == 1 || interruptRequest_ == 2) return true;
    if (interruptRequest_ != 4) return false;  // 3: the quick load ends the scene instead
    if (waitState_ != 5 || !menu_) return false;
    const int scene = MenuRequestScene(menu_->GetRequest());
    return scene != 0 && CanOpen(scene);
}

void CSceneAdvImpl::GetInterruptRequest(CSceneAdvOutput_Interrupt& request) const {
    if (!IsInterruptRequest()) {
        QelSDK::AssertReport(QEL_HERE, true, SJIS("割り込み要求の無いときは呼び出さないこと"));
        return;
    }
    // menu_ needs no test: with the value 4, IsInterruptRequest is true only if there is a menu.
    request.sceneNo = interruptRequest_ != 4 ? KeyRequestScene(interruptRequest_)
                                             : MenuRequestScene(menu_->GetRequest());
    request.text = request.sceneNo == SceneNo::Save && window_ ? window_->GetSaveComment() : "";
}

// The configuration may have changed the font, the speed and the opacity,
// whether it was opened from the menu or with the C key.
void CSceneAdvImpl::ResumeFromInterrupt() {
    // Read before the value goes back to 4 below, since both branches depend on where the request
    // came from.
    const bool fromMenu = interruptRequest_ == 4;
    const bool config = fromMenu ? menu_ && menu_->GetRequest() == 3 : interruptRequest_ == 2;
    if (config && window_ && systemData_) {
        std::string font;
        systemData_->GetFontName(font);
        // Only the typeface changes, so a size set by the script's font statement stays.
        window_->SetFontFace(font);
        window_->SetSpeed(systemData_->GetTextSpeed());
        window_->SetAlpha(systemData_->GetWindowAlpha());
    }
    if (fromMenu) {
        if (menu_) menu_->Open(replay_);
        waitState_ = 5;
    } else {
        // Without this reset, IsInterruptRequest would ask for the same scene again. waitState_ is
        // untouched, so the story goes on where it was.
        interruptRequest_ = 4;
    }
}
