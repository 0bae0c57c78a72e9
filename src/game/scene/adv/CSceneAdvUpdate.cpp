// The story scene's frame: its global keys, then the handler of the wait
// state (text, timed wait, line and page waits, choice, system menu, hidden
// window, backlog, preloader), and the skip, auto and instant rules the
// statements share.
#include "CNoticeBanner.h"
#include "CSystemData.h"
#include "CTexturePreloader.h"
#include "QelSDK/Graphic/QelMouseCursor.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Input/QelKeybord.h"
#include "QelSDK/Sound/QelSEPlayer.h"
#include "QelSDK/Sound/QelVoicePlayer.h"
#include "scene/SceneRecords.h"
#include "scene/adv/CBackLogWindow.h"
#include "scene/adv/CMenuWindow.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CSystemMenuWindow.h"
#include "scene/adv/CTextWindow.h"

namespace {
// These are Windows virtual-key codes; for letters the code equals the capital's ASCII value, so
// 83 is S.
constexpr unsigned kCtrl = 17, kEnter = 13, kEsc = 27, kSpace = 32, kPageUp = 33;
constexpr unsigned kF5 = 116, kF6 = 117, kKeyS = 83, kKeyL = 76, kKeyC = 67, kKeyR = 82;

// Character numbers (voice / 1000000) whose voices belong to group 1.
bool InGroupOne(int character) {
    static constexpr int kGroupOne[] = {1,  2,  3,  4,  5,  7,  10, 16, 17, 24, 25, 30,
                                        34, 35, 36, 37, 38, 43, 44, 60, 61, 69, 70, 71,
                                        72, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99};
    for (int n : kGroupOne)
        if (n == character) return true;
    return false;
}
}  // namespace

// A missing keyboard or mouse service reads as "nothing pressed", so the state handlers can call
// these helpers without testing the services themselves.
bool CSceneAdvImpl::KeyPressed(unsigned key) const {
    return services_.keybord && services_.keybord->IsKeyPressed(key);
}
bool CSceneAdvImpl::KeyReleased(unsigned key) const {
    return services_.keybord && services_.keybord->IsKeyReleased(key);
}
bool CSceneAdvImpl::LeftPressed() const {
    return services_.mouse && services_.mouse->IsLeftPressed();
}
bool CSceneAdvImpl::RightPressed() const {
    return services_.mouse && services_.mouse->IsRightPressed();
}
void CSceneAdvImpl::PushCursor() {
    if (services_.cursor) services_.cursor->PushCursor(0);
}
void CSceneAdvImpl::PopCursor() {
    if (services_.cursor) services_.cursor->PopCursor();
}

// Skipping needs both a request (skip mode, or Ctrl held) and permission (unread text allowed, or
// this script position already read). It is asked again each frame, so a held Ctrl stops having an
// effect once the story reaches unread text.
bool CSceneAdvImpl::SkipTest() const {
    if (!systemData_) return false;
    if (!skipMode_ && !KeyPressed(kCtrl)) return false;
    return systemData_->IsSkipUnread() || systemData_->IsTextRead(scriptNumber_, itemIndex_);
}

// Effects switched off in the settings make changes instant even when nobody is skipping;
// otherwise skipFlag_ alone decides.
bool CSceneAdvImpl::IsInstant() const {
    if (systemData_ && !systemData_->IsEffectOn()) return true;
    return skipFlag_;
}

// Character numbers of 100 and above have no row in the table: group 0.
bool CSceneAdvImpl::IsVoiceOn(int voice) const {
    // A negative number means no voice. Otherwise 7000012 gives character 7, which is in the
    // table, so group 1 is asked; 12000345 gives character 12, which is not, so group 0 is asked.
    if (voice < 0) return false;
    const int character = voice / 1000000;
    const int group = character < 100 && InGroupOne(character) ? 1 : 0;
    return systemData_ && systemData_->IsVoiceGroupOn(group);
}

// Brings the picture to its final state and cuts one-shot sounds. Looping effects keep playing, as
// the skip must not silence a background that goes on after it.
void CSceneAdvImpl::SkipToEnd() {
    picture_.FinishTransitions();
    if (!services_.se) return;
    for (const auto& [slot, effect] : soundEffects_)
        if (!effect.looping) services_.se->Stop(static_cast<unsigned>(slot));
}

// The replay budget is refilled before the picture updates, so each frame starts with the full
// allowance. The system menu and backlog handlers do not call this, which is what freezes the
// picture behind them.
void CSceneAdvImpl::UpdateFrame() {
    layerSkipBudget_ = CScriptLayer::kMaxReplayFrames;
    picture_.UpdateFrame();
    if (window_) window_->Update();
    picture_.UpdateScreenEffect();
}

void CSceneAdvImpl::Draw(QelSDK::CRenderDevice& device) {
    // The system menu and the backlog stop the picture: an afterimage
    // trail shows the frame shown last.
    picture_.DrawScene(device, 0, waitState_ == 5 || waitState_ == 8);
    // Tested by choiceOpen_ and not by state 4, so the choice stays visible under a system menu or
    // backlog opened from it.
    if (choiceOpen_ && choice_) choice_->Draw(&device);
    switch (waitState_) {
        case 0:
        case 1:
        case 2:
        case 3:
            if (window_) window_->Draw(&device);
            break;
        case 5:
            if (window_) window_->Draw(&device);
            if (menu_) menu_->Draw(&device);
            break;
        case 6:
            DrawPictureView(device);
            break;
        case 8: {
            const QelSDK::COLOR32 grey(64, 64, 64, 178);
            device.DrawRect({0, 0}, {640, 480}, grey, grey, grey, grey);
            if (backlog_) backlog_->Draw(&device);
            break;
        }
        default:
            break;  // 4, 7, 9: the picture alone
    }
}

// A false result from the script ends the scene: finished_ makes later calls of Update return at
// once.
void CSceneAdvImpl::Run() {
    if (!RunScript()) finished_ = true;
}

// savedState_ holds one state only, so this must be called from a story state. Called from state 5
// it would save 5, and closing the menu would lead back into the menu. The cursor pushed here is
// popped on the way out.
void CSceneAdvImpl::OpenSystemMenu() {
    if (menu_) menu_->Open(replay_);
    if (services_.se) services_.se->Play(1, 1);
    PushCursor();
    savedState_ = waitState_;
    waitState_ = 5;
}

// Switching on starts a count of 60. When R is pressed in a line wait, that same frame already
// lowers it to 59, so the earliest automatic advance comes on the 60th frame.
void CSceneAdvImpl::ToggleAuto() {
    autoFlag_ = !autoFlag_;
    autoWait_ = autoFlag_ ? 60 : 0;
    if (services_.banner) services_.banner->Show(autoFlag_ ? 3 : 4);
}

// True when a key was handled and the frame ends.
bool CSceneAdvImpl::HandleKeys() {
    if (RightPressed() || KeyPressed(kEsc)) {
        OpenSystemMenu();
        return true;
    }
    // A replay has no progress to keep, so quick save, quick load, save and load are closed there,
    // while the settings, auto mode and backlog stay available.
    if (!replay_) {
        if (KeyPressed(kF5)) {
            if (services_.quickSave) services_.quickSave(window_ ? window_->GetSaveComment() : "");
            return true;
        }
        // Quick load also sets finished_ because the running story is given up; the requests 0 to
        // 2 below leave the scene alive to be continued. Without a quick save the key is ignored
        // and the later keys are still tested.
        if (KeyPressed(kF6) && services_.hasQuickSave && services_.hasQuickSave()) {
            interruptRequest_ = 3;
            finished_ = true;
            return true;
        }
        if (KeyPressed(kKeyS) && CanOpen(SceneNo::Save)) {
            if (services_.se) services_.se->Play(0, 1);
            interruptRequest_ = 0;
            return true;
        }
        if (KeyPressed(kKeyL) && CanOpen(SceneNo::Load)) {
            if (services_.se) services_.se->Play(0, 1);
            interruptRequest_ = 1;
            return true;
        }
    }
    if (KeyPressed(kKeyC) && CanOpen(SceneNo::Config)) {
        if (services_.se) services_.se->Play(0, 1);
        interruptRequest_ = 2;
        return true;
    }
    // This does not end the frame, so the current wait state still runs and sees the new auto
    // flag.
    if (KeyPressed(kKeyR)) ToggleAuto();
    // Turning the wheel in either direction opens the backlog.
    const bool wheel = services_.mouse && services_.mouse->GetWheel() != 0;
    if (KeyPressed(kPageUp) || wheel) {
        PushCursor();
        savedState_ = waitState_;
        waitState_ = 8;
        if (backlog_) backlog_->Open();
        return true;
    }
    return false;
}

void CSceneAdvImpl::Update() {
    if (finished_) return;
    // While textures load, the picture keeps moving. Once the preloader is idle, or if there is
    // none, the script runs and the rest of this method handles the new wait state in the same
    // frame.
    if (waitState_ == 9) {
        UpdateFrame();
        if (services_.preloader && !services_.preloader->IsIdle()) return;
        if (!RunScript()) {
            finished_ = true;
            return;
        }
    }
    // The input that stops skipping is used up by the return; otherwise the same click would also
    // advance the text or open the menu.
    if (skipFlag_ &&
        (LeftPressed() || RightPressed() || KeyReleased(kCtrl) || KeyReleased(kEnter))) {
        skipFlag_ = false;
        skipMode_ = false;
        return;
    }
    // Limited to states 0 to 4 so that an overlay cannot be opened over another one and overwrite
    // savedState_.
    if (!endingMode_ && waitState_ >= 0 && waitState_ <= 4 && HandleKeys()) return;
    // The window can be hidden while text runs or waits for a click, but not in a timed wait or a
    // choice.
    if ((waitState_ == 0 || waitState_ == 2 || waitState_ == 3) && KeyPressed(kSpace)) {
        savedState_ = waitState_;
        waitState_ = 7;
        return;
    }
    switch (waitState_) {
        case 0:
            UpdateTextState();
            break;
        case 1:
            UpdateTimedWait();
            break;
        case 2:
        case 3:
            UpdateLineOrPageWait();
            break;
        case 4:
            UpdateChoice();
            break;
        case 5:
            UpdateSystemMenu();
            break;
        case 7:
            UpdateHidden();
            break;
        case 8:
            UpdateBackLog();
            break;
        case 6:
            UpdatePictureView();
            break;
        default:
            break;
    }
}

void CSceneAdvImpl::UpdateTextState() {
    // The auto count also runs while text appears: with 60 at the start and 40 frames of text, 20
    // are left for the line wait, unless a statement sets a new count.
    if (autoWait_ > 0) --autoWait_;
    UpdateFrame();
    if (LeftPressed() || KeyPressed(kEnter) || skipFlag_) {
        autoFlag_ = false;
        if (window_) window_->FinishPage();
    }
    if (SkipTest()) {
        if (services_.voice) services_.voice->StopAll();
        SkipToEnd();
        if (window_) window_->FinishPage();
    }
    // A missing window counts as a finished page, so the story goes on without one.
    if (!window_ || window_->IsPageDone()) Run();
}

// The wait ends at a counter of 0 or below, so that a negative wait
// (from the script or a resume file) cannot hold the story for ever.
void CSceneAdvImpl::UpdateTimedWait() {
    UpdateFrame();
    if (LeftPressed() || KeyPressed(kEnter)) autoFlag_ = false;
    // skipFlag_ only drops the wait, while SkipTest also silences voices and completes
    // transitions. In the normal case a counter of 1 reaches 0 here and the script runs in this
    // same frame.
    if (skipFlag_) {
        waitCounter_ = 0;
    } else if (SkipTest()) {
        if (services_.voice) services_.voice->StopAll();
        SkipToEnd();
        waitCounter_ = 0;
    } else {
        --waitCounter_;
    }
    if (waitCounter_ <= 0) Run();
}

void CSceneAdvImpl::UpdateLineOrPageWait() {
    UpdateFrame();
    if (autoWait_ > 0) --autoWait_;
    bool advance = false;
    if (LeftPressed() || KeyPressed(kEnter) || skipFlag_) {
        autoFlag_ = false;
        advance = true;
    }
    // Auto mode waits for both the count and the end of the voice, so a long spoken line is not
    // cut off.
    if (autoFlag_ && autoWait_ == 0 && (!services_.voice || services_.voice->IsEnd()))
        advance = true;
    if (SkipTest()) {
        if (services_.voice) services_.voice->StopAll();
        SkipToEnd();
        advance = true;
    }
    if (!advance) return;
    if (services_.voice) services_.voice->StopAll();
    StopLipSync();
    // Must come before Run, which may replace the page text and waitState_. A line wait (2) adds
    // nothing, as its page is still growing.
    if (waitState_ == 3) PushPageToBackLog();
    Run();
}

void CSceneAdvImpl::UpdateChoice() {
    UpdateFrame();
    if (!choice_) return;
    // The selection is tested before the update, so a choice made in this frame takes effect in
    // the next one.
    if (choice_->GetSelected() == -1) {
        choice_->Update();
        return;
    }
    // Closed before Run, because the script may open another choice at once and a later reset
    // would hide it. The result likewise has to be in variable 2 before the script goes on.
    choiceOpen_ = false;
    variables_[2] = QelSDK::CDataValue(choice_->GetSelected());
    PopCursor();
    Run();
}

void CSceneAdvImpl::UpdateSystemMenu() {
    // OpenSystemMenu pushes the cursor even when there is no menu, so it is popped here too.
    if (!menu_) {
        waitState_ = savedState_;
        PopCursor();
        return;
    }
    switch (menu_->GetRequest()) {
        // Request 10 means that the menu is still open without a decision. Closing by key sets
        // request 0, which the next frame handles.
        case 10:
            menu_->Update();
            if (RightPressed() || KeyPressed(kEsc)) {
                menu_->SetRequest(0);
                if (services_.se) services_.se->Play(1, 1);
            }
            break;
        case 0:
            PopCursor();
            waitState_ = savedState_;
            break;
        // The cursor stays pushed and savedState_ untouched: the backlog pops and restores them
        // when it closes, returning to the story and not to the menu.
        case 4:
            waitState_ = 8;
            if (backlog_) backlog_->Open();
            break;
        case 5:
            PopCursor();
            // Skip mode switches on only if the current text may be skipped right now, by the same
            // permission as in SkipTest.
            if (skipMode_)
                skipMode_ = false;
            else if (systemData_)
                skipMode_ = systemData_->IsSkipUnread() ||
                            systemData_->IsTextRead(scriptNumber_, itemIndex_);
            waitState_ = savedState_;
            break;
        case 6:
            ToggleAuto();
            PopCursor();
            waitState_ = savedState_;
            break;
        case 8:
            PopCursor();
            // Hiding follows the Space key's rule; from a timed wait or a choice the menu simply
            // closes.
            waitState_ = savedState_ == 0 || savedState_ == 2 || savedState_ == 3 ? 7 : savedState_;
            break;
        default:
            break;  // interrupt requests wait for the scene manager
    }
}

// The global keys are not read in state 7, so a right click brings the window back without opening
// the menu.
void CSceneAdvImpl::UpdateHidden() {
    UpdateFrame();
    if (LeftPressed() || RightPressed() || KeyPressed(kSpace) || KeyPressed(kEnter))
        waitState_ = savedState_;
}

// No statement enters the picture view; it is kept for completeness.
void CSceneAdvImpl::UpdatePictureView() {
    if (RightPressed() || KeyPressed(kEsc)) {
        viewPicture_.Release();
        waitState_ = savedState_;
    }
}

void CSceneAdvImpl::DrawPictureView(QelSDK::CRenderDevice& device) {
    if (window_) window_->Draw(&device);
    const QelSDK::COLOR32 shade(0, 0, 0, 128);
    device.DrawRect({0, 0}, {640, 480}, shade, shade, shade, shade);
    if (!viewPicture_.IsLoaded()) return;
    const int w = viewPicture_.GetWidth(), h = viewPicture_.GetHeight();
    // Centred on (320, 200): a 400 by 300 picture starts at (120, 50).
    device.DrawTexture({320.0f - w / 2.0f, 200.0f - h / 2.0f}, viewPicture_, {0, 0, w, h}, {0, 0},
                       255);
}

void CSceneAdvImpl::UpdateBackLog() {
    // A missing backlog is treated as closed, so the state cannot get stuck.
    if (backlog_ && !backlog_->IsClosed()) {
        backlog_->Update();
        return;
    }
    PopCursor();
    waitState_ = savedState_;
}
