/*
 * Runs a set of registered parts: each Update updates the parts, gathers one frame of mouse and
 * keyboard input and hands it to the handler of the current state, idle, pressed or active. The
 * handlers drive the focused part and move the focus by pointer, neighbour table or navigation
 * callback. Parts are held by bare pointer, in a map by id and in a drawing list. Since calls into
 * a part can run scene code that removes it, the handlers check FocusLost after such calls before
 * using focus_ again.
 */
#include "QelSDK/Etc/Gui/QelGUIManager.h"

#include <algorithm>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Etc/Gui/QelGUIKeys.h"
#include "QelSDK/Input/QelIME.h"
#include "QelSDK/Input/QelKeybord.h"
#include "QelSDK/Input/QelMouse.h"

namespace QelSDK {
namespace {

using namespace guikey;

// Key 255 is never looked at.
constexpr unsigned kKeysLookedAt = 255;
constexpr unsigned kRepeatInterval = 10;
constexpr unsigned kRepeatDelay = 30;

}  // namespace

CGUIManager::~CGUIManager() {
    // The manager does not delete its parts, so it clears their pointers to itself; otherwise
    // surviving parts would refer to a destroyed manager.
    for (auto& entry : parts_) entry.second->manager_ = nullptr;
}

void CGUIManager::SetInput(CKeybord* keybord, CMouse* mouse, IIME* ime) {
    keybord_ = keybord;
    mouse_ = mouse;
    ime_ = ime;
    // Makes the next ReadInput with a mouse count as a movement, so a part under a resting pointer
    // can take the focus.
    refresh_ = true;
    // With -1 in these four fields, an IME that reports zero or more in any of them counts as
    // changed at the next CheckIme.
    imeCopy_.clauseEnd = -1;
    imeCopy_.cursorPos = -1;
    imeCopy_.candidateCount = -1;
    imeCopy_.candidateSelection = -1;
}

void CGUIManager::SetCallback(const GUIEventCallback& callback) {
    callback_ = callback;
    for (auto& entry : parts_) entry.second->SetCallback(callback);
}

void CGUIManager::SetNavigationCallback(const GUINavigationCallback& navigation) {
    navigation_ = navigation;
}

void CGUIManager::AddParts(int id, CGUIParts* part) {
    if (!part) return;
    // Whatever the part replaces, and wherever it was registered before,
    // leaves first: otherwise destroying either later would remove the
    // wrong entry or leave a dangling one in the drawing order.
    if (part->manager_) part->manager_->Detach(part);
    // Looked up only after the part has left its old place. Adding a part again under its own id
    // therefore finds nothing here and does not detach it twice.
    if (CGUIParts* old = Find(id)) Detach(old);
    part->SetCallback(callback_);
    part->SetId(id);
    part->manager_ = this;
    parts_[id] = part;
    // Drawing follows the order of adding, so the newest part is drawn last, whereas updates and
    // hit tests go by ascending id.
    drawList_.push_back(part);
}

void CGUIManager::RemoveParts(int id) {
    if (CGUIParts* part = Find(id)) Detach(part);
}

void CGUIManager::Detach(CGUIParts* part) {
    // Searched by pointer, so the entry is found without relying on the part's stored id.
    for (auto it = parts_.begin(); it != parts_.end(); ++it) {
        if (it->second == part) {
            parts_.erase(it);
            break;
        }
    }
    auto drawn = std::find(drawList_.begin(), drawList_.end(), part);
    if (drawn != drawList_.end()) drawList_.erase(drawn);
    part->callback_ = GUIEventCallback();
    part->id_ = -1;
    part->manager_ = nullptr;
    // The focus is dropped without SetFocused(false), so the part hears nothing. state_ is left as
    // it was; FocusLost or HasFocus puts it back to idle.
    if (focus_ == part) focus_ = nullptr;
}

void CGUIManager::SetNeighbour(int id, const GUINEIGHBOUR& neighbour) {
    // Neighbours are kept by id apart from the parts, so they may be set before a part is added
    // and they stay when it is removed.
    neighbours_[id] = neighbour;
}

void CGUIManager::SetFocus(int id) {
    if (CGUIParts* part = Find(id)) MoveFocus(part);
}

// Unlike the click and Enter paths in UpdatePressed, this does not report GUI_ACTIVATED itself.
void CGUIManager::ActivateFocus() {
    if (!focus_) return;
    focus_->Activate(Pointer());
    state_ = kActive;
}

void CGUIManager::DeactivateFocus() {
    if (!focus_) return;
    focus_->Deactivate();
    state_ = kIdle;
}

void CGUIManager::Update() {
    if (!enabled_) return;
    // Parts may come and go during the walk; each step looks up the next id.
    for (auto it = parts_.begin(); it != parts_.end();) {
        int id = it->first;
        it->second->Update();
        it = parts_.upper_bound(id);
    }
    // Input is read after the parts have updated, and one handler runs per call, so a change of
    // state takes effect at the next Update.
    FrameInput in = ReadInput();
    switch (state_) {
        case kIdle:
            UpdateIdle(in);
            break;
        case kPressed:
            UpdatePressed(in);
            break;
        case kActive:
            UpdateActive(in);
            break;
        default:
            state_ = kIdle;
            break;
    }
}

void CGUIManager::Draw(CRenderDevice* device) {
    if (!visible_) return;
    for (size_t i = 0; i < drawList_.size(); ++i) drawList_[i]->Draw(origin_, device);
}

CGUIManager::FrameInput CGUIManager::ReadInput() {
    FrameInput in;
    if (mouse_) {
        in.pt = Pointer();
        in.moved = refresh_ || mouse_->GetMoveX() != 0 || mouse_->GetMoveY() != 0;
        refresh_ = false;
        in.pressed = mouse_->IsLeftPressed();
        in.released = mouse_->IsLeftReleased();
    }
    if (keybord_) {
        for (unsigned key = 0; key < kKeysLookedAt; ++key) {
            // The first match in key code order wins: with Left (37) and Up (38) both repeating,
            // Left is taken and Up is dropped for this frame.
            if (in.repeatKey < 0 && keybord_->IsKeyRepeat(key, kRepeatInterval, kRepeatDelay))
                in.repeatKey = static_cast<int>(key);
            if (in.releasedKey < 0 && keybord_->IsKeyReleased(key))
                in.releasedKey = static_cast<int>(key);
        }
    }
    return in;
}

void CGUIManager::UpdateIdle(const FrameInput& in) {
    if (in.moved || in.pressed) {
        CGUIParts* hit = PartAt(in.pt);
        // Over bare space the hit is null, so moving the pointer off all parts clears the focus.
        if (hit != focus_) MoveFocus(hit);
        if (!focus_) return;
        if (in.pressed) {
            // Set before the call, so that if the handler removes the part, FocusLost below has
            // the last word and returns to idle.
            state_ = kPressed;
            focus_->MouseDown(in.pt);
        } else {
            focus_->MouseMove(in.pt);
        }
        if (FocusLost()) return;
    }
    if (in.repeatKey >= 0) KeyInputIdle(in.repeatKey);
    // Typed text and IME changes reach a part here only if it needs no activation; activatable
    // parts receive them in UpdateActive. The focus is tested again because the key step may have
    // lost it.
    if (!focus_ || focus_->IsActivatable()) return;
    if (keybord_ && !keybord_->GetTypedText().empty()) {
        focus_->Text(keybord_->GetTypedText());
        if (FocusLost()) return;
    }
    CheckIme();
}

void CGUIManager::KeyInputIdle(int key) {
    if (!focus_) {
        // With no focus, an arrow key is the only key that does anything: it brings the focus in
        // through NextPart.
        if (!IsArrowKey(key)) return;
        if (CGUIParts* next = NextPart(key)) MoveFocus(next);
        return;
    }
    if (focus_->IsMoveKey(key)) {
        // The next part may be the focus itself, which then reports event 1
        // followed by event 0.
        if (CGUIParts* next = NextPart(key)) MoveFocus(next);
        return;
    }
    focus_->KeyDown(key);
    if (FocusLost()) return;
    // Waits in the pressed state so that the key's release is delivered to KeyUp.
    state_ = kPressed;
}

void CGUIManager::UpdatePressed(const FrameInput& in) {
    if (!HasFocus()) return;
    if (in.moved) {
        // Dragging off the part moves the focus to whatever lies beneath, or to nothing, and goes
        // idle. A button then ends its press through OnFocus without a click.
        if (!focus_->HitTest(in.pt)) {
            CGUIParts* under = PartAt(in.pt);
            if (under != focus_) {
                state_ = kIdle;
                MoveFocus(under);
                return;
            }
        }
        focus_->MouseMove(in.pt);
        if (FocusLost()) return;
    }
    if (in.released) {
        if (focus_->IsActivatable()) {
            state_ = kActive;
            // MouseUp, Activate and the report go in this order, and each can lead to the part's
            // removal, hence a check after every one.
            focus_->MouseUp(in.pt);
            if (FocusLost()) return;
            focus_->Activate(in.pt);
            if (FocusLost()) return;
            Report(GUI_ACTIVATED);
        } else {
            state_ = kIdle;
            focus_->MouseUp(in.pt);
        }
        if (FocusLost()) return;
    }
    // The state stays pressed even when the arrow moves the focus, so the arrow's later release
    // goes to the new part and returns to idle. If there is no other part to go to, the current
    // one gets the key.
    if (IsArrowKey(in.repeatKey)) {
        CGUIParts* next = NextPart(in.repeatKey);
        if (FocusLost()) return;
        if (next && next != focus_) {
            MoveFocus(next);
        } else {
            focus_->KeyDown(in.repeatKey);
        }
        if (FocusLost()) return;
    }
    if (in.releasedKey >= 0) {
        // Enter's release activates such a part in place of reaching its KeyUp. The FocusLost call
        // at the end of this branch is made for its effect: it goes idle if the report removed the
        // part.
        if (focus_->IsActivatable() && in.releasedKey == kEnter) {
            state_ = kActive;
            focus_->Activate(Pointer());
            if (FocusLost()) return;
            Report(GUI_ACTIVATED);
            FocusLost();
            return;
        }
        state_ = kIdle;
        focus_->KeyUp(in.releasedKey);
    }
}

void CGUIManager::UpdateActive(const FrameInput& in) {
    if (!HasFocus()) return;
    // A part can end its own activity; this notices it on the next frame and reports it.
    if (!focus_->IsActive()) {
        state_ = kIdle;
        Report(GUI_DEACTIVATED);
        return;
    }
    // The steps run in sequence even after an earlier one went idle: a
    // deactivating click followed by a released key still reaches KeyUp.
    if (in.pressed) {
        // A press inside belongs to the active part, and one outside ends its activity. The focus
        // itself stays on the part in both cases.
        if (focus_->HitTest(in.pt)) {
            focus_->MouseDown(in.pt);
        } else {
            state_ = kIdle;
            focus_->Deactivate();
            if (FocusLost()) return;
            Report(GUI_DEACTIVATED);
        }
        if (FocusLost()) return;
    } else if (in.moved) {
        focus_->MouseMove(in.pt);
        if (FocusLost()) return;
    }
    if (in.repeatKey >= 0) {
        // Escape is used up here: the part is deactivated and does not get the key through
        // KeyDown.
        if (in.repeatKey == kEscape) {
            state_ = kIdle;
            focus_->Deactivate();
            if (FocusLost()) return;
            Report(GUI_DEACTIVATED);
        } else {
            focus_->KeyDown(in.repeatKey);
        }
        if (FocusLost()) return;
    }
    if (in.releasedKey >= 0) {
        focus_->KeyUp(in.releasedKey);
        if (FocusLost()) return;
    }
    if (!focus_->IsActivatable()) return;
    CheckIme();
    if (FocusLost()) return;
    if (keybord_ && !keybord_->GetTypedText().empty()) {
        focus_->Text(keybord_->GetTypedText());
        FocusLost();
    }
}

void CGUIManager::CheckIme() {
    if (!ime_ || !focus_) return;
    GUIIMESTATE now;
    now.clauseEnd = ime_->GetClauseEnd();
    now.cursorPos = ime_->GetCursorPos();
    now.candidateCount = ime_->GetCandidateCount();
    now.candidateSelection = ime_->GetCandidateSelection();
    now.composition = ime_->GetCompositionString();
    if (now == imeCopy_) return;
    // Stored before the part is told, so the same IME state is not announced again on the next
    // frame.
    imeCopy_ = now;
    focus_->NotifyIme(ime_);
}

bool CGUIManager::HasFocus() {
    // For the start of a handler, where a missing focus is unexpected and reported. FocusLost is
    // the silent form for after a call that may have removed the part.
    AssertReport(QEL_HERE, !focus_, SJIS("フォーカスがありません"));
    if (focus_) return true;
    // Reported once: idle needs no focus.
    state_ = kIdle;
    return false;
}

bool CGUIManager::FocusLost() {
    if (focus_) return false;
    state_ = kIdle;
    return true;
}

CGUIParts* CGUIManager::PartAt(GUIPOINT pt) {
    for (auto it = parts_.begin(); it != parts_.end();) {
        int id = it->first;
        CGUIParts* part = it->second;
        // Holds comes last because the hit test runs part code that could remove the part. Where
        // enabled parts overlap, the lowest id wins: if 2 and 5 both hit, 2 is returned.
        if (part->IsEnable() && part->HitTest(pt) && Holds(part)) return part;
        it = parts_.upper_bound(id);
    }
    return nullptr;
}

void CGUIManager::MoveFocus(CGUIParts* next) {
    // The old part hears of its loss while focus_ still names it, and only then is the next one
    // checked and installed.
    if (focus_) focus_->SetFocused(false);
    // The scene may have removed the next part on hearing event 1.
    if (next && !Holds(next)) next = nullptr;
    // Set before SetFocused(true), so a part removed by its own focus event is cleared from focus_
    // by Detach.
    focus_ = next;
    if (next) next->SetFocused(true);
}

CGUIParts* CGUIManager::NextPart(int key) {
    if (navigation_) {
        // A navigation callback replaces the neighbour table entirely. It receives -1 when nothing
        // has the focus, and may answer -1 to keep the focus where it is; an id that is not
        // registered gives null.
        int id = navigation_(focus_ ? focus_->GetId() : -1, key);
        return id == -1 ? focus_ : Find(id);
    }
    if (focus_) return NeighbourOf(focus_, key);
    return parts_.empty() ? nullptr : parts_.begin()->second;
}

CGUIParts* CGUIManager::NeighbourOf(CGUIParts* from, int key) {
    // Disabled parts are walked past in the key's direction. A walk longer
    // than the number of parts has come round a loop of disabled parts,
    // which leads nowhere.
    CGUIParts* current = from;
    // With 1 to the left of 2, 2 to the left of 3 and 2 disabled, Right from 1 finds 2 on the
    // first step and returns 3 on the second. A disabled part therefore needs its own neighbour
    // record, or the walk ends in null.
    for (size_t step = 0; step <= parts_.size(); ++step) {
        auto record = neighbours_.find(current->GetId());
        if (record == neighbours_.end()) return nullptr;
        int id;
        switch (key) {
            case kLeft:
                id = record->second.left;
                break;
            case kUp:
                id = record->second.up;
                break;
            case kRight:
                id = record->second.right;
                break;
            case kDown:
                id = record->second.down;
                break;
            default:
                AssertReport(QEL_HERE, true, SJIS("意図していないキーが入力されました %x"), key);
                return nullptr;
        }
        CGUIParts* next = Find(id);
        if (!next) return nullptr;
        if (next->IsEnable()) return next;
        current = next;
    }
    return nullptr;
}

CGUIParts* CGUIManager::Find(int id) const {
    auto it = parts_.find(id);
    return it == parts_.end() ? nullptr : it->second;
}

bool CGUIManager::Holds(const CGUIParts* part) const {
    // Compares addresses without following them, so it can be asked about a part that has already
    // been destroyed.
    for (const auto& entry : parts_)
        if (entry.second == part) return true;
    return false;
}

GUIPOINT CGUIManager::Pointer() const {
    if (!mouse_) return {};
    // Measured from the manager's origin: a mouse at (120, 80) with the origin at (100, 50) gives
    // (20, 30).
    return {mouse_->GetX() - origin_.x, mouse_->GetY() - origin_.y};
}

void CGUIManager::Report(int code) {
    if (focus_) focus_->Notify(code);
}

}  // namespace QelSDK
