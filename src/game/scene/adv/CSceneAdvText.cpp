// The text, window and choice statements of the story scene: they drive
// the message window and the choice window and set the wait states.
#include <algorithm>
#include <cstdint>

#include "CSystemData.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Graphic/QelMouseCursor.h"
#include "QelSDK/Sound/QelVoicePlayer.h"
#include "scene/adv/CBackLogWindow.h"
#include "scene/adv/CMenuWindow.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CTextWindow.h"

// Fills the message and choice windows from script statements and sets waitState_: 0 after text, 1
// for a timed wait, 2 for a line, 3 for a page and 4 for a choice. A handler returns true when the
// script has to pause there and false when it can go on. OnText puts a page's rows in the window
// and its voices in pageVoices_; PushPageToBackLog later moves both to the backlog and clears
// them.
bool CSceneAdvImpl::OnTextWindow(const Tokens& tokens) {
    if (tokens.size() < 2 || !window_) return false;
    // The script counts one higher than the window: 0, 1 and 2 become styles -1, 0 and 1. Other
    // values leave the style as it is.
    switch (EvaluateExpression(tokens[1])) {
        case 0:
            window_->SetStyle(-1);
            break;
        case 1:
            window_->SetStyle(0);
            break;
        case 2:
            window_->SetStyle(1);
            break;
        default:
            break;
    }
    return false;
}

bool CSceneAdvImpl::OnTextSpeed(const Tokens& tokens) {
    if (tokens.size() < 2 || !window_) return false;
    int speed = EvaluateExpression(tokens[1]);
    // A negative speed means the player's own setting. A speed set here lasts until
    // PushPageToBackLog restores that setting.
    if (speed < 0) speed = systemData_ ? systemData_->GetTextSpeed() : 0;
    window_->SetSpeed(speed);
    return false;
}

bool CSceneAdvImpl::OnLineWait(const Tokens&) {
    waitState_ = 2;
    return true;
}

bool CSceneAdvImpl::OnPageWait(const Tokens&) {
    waitState_ = 3;
    return true;
}

bool CSceneAdvImpl::OnNoWait(const Tokens&) {
    PushPageToBackLog();
    return false;
}

bool CSceneAdvImpl::OnText(const Tokens& tokens) {
    // After the statement's name, each row takes four tokens: label, text, lip layer and voice.
    // Nine tokens make (9 - 1) / 4 = 2 rows; an incomplete last group is ignored.
    const std::size_t groups = (tokens.size() - 1) / 4;
    std::vector<TEXTITEM> rows;
    std::vector<std::string> voices;
    std::vector<int> lipLayers;
    int longest = 0;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::string& label = tokens[4 * g + 1];
        const std::string& text = tokens[4 * g + 2];
        const std::string& lip = tokens[4 * g + 3];
        rows.push_back({label, text});
        longest = std::max(longest, QelSDK::GetCharCount(text));
        const int layer = lip == "none" ? -1 : EvaluateExpression(lip);
        const int voice = FileNumberArgument(tokens[4 * g + 4]);
        // A voice that is switched off is left out, so it is missing from pageVoices_ too.
        if (IsVoiceOn(voice)) {
            voices.push_back(VoicePathFromNumber(voice));
            lipLayers.push_back(layer);
        }
    }
    if (window_) window_->SetItems(rows);
    waitState_ = 0;
    if (autoFlag_ && systemData_) {
        // The longest row sets the time: 20 characters at speed 2 with an auto speed of 60 give 40
        // + 60 + 30 = 130. The sum is made in 64 bits, as the product could overflow an int, and
        // then clamped.
        const std::int64_t wait =
            std::int64_t{longest} * systemData_->GetTextSpeed() + systemData_->GetAutoSpeed() + 30;
        autoWait_ = static_cast<int>(std::clamp<std::int64_t>(wait, INT32_MIN, INT32_MAX));
    } else {
        autoWait_ = -1;
    }
    // Replaces the list, where OnVoice appends to it, and is done even while skipping.
    pageVoices_ = voices;
    if (!IsSkipping() && services_.voice) {
        services_.voice->Load(voices);
        for (int layer : lipLayers) StartLipSync(layer);
        services_.voice->PlayAll();
    }
    return true;
}

bool CSceneAdvImpl::OnName(const Tokens& tokens) {
    if (window_) window_->SetName(tokens.size() > 1 ? ExpandMessageText(tokens[1]) : std::string());
    return false;
}

bool CSceneAdvImpl::OnFont(const Tokens& tokens) {
    if (window_) window_->SetFontSize(EvaluateExpression(tokens[1]), EvaluateExpression(tokens[2]));
    return false;
}

bool CSceneAdvImpl::OnWait(const Tokens& tokens) {
    // The dispatcher has already reported a wrong count; the first argument
    // still counts.
    if (tokens.size() < 2) return false;
    const int frames = EvaluateExpression(tokens[1]);
    // No state is set here, so the script runs on without a pause.
    if (IsInstant() || frames == 0) return false;
    waitCounter_ = frames;
    waitState_ = 1;
    return true;
}

bool CSceneAdvImpl::OnMenuStart(const Tokens&) {
    if (choice_) choice_->Clear();
    return false;
}

bool CSceneAdvImpl::OnMenuAdd(const Tokens& tokens) {
    if (!choice_) return false;
    if (tokens.size() < 3)
        choice_->AddPlaceholder();
    else
        choice_->AddItem(EvaluateExpression(tokens[1]), tokens[2]);
    return false;
}

bool CSceneAdvImpl::OnMenuEnd(const Tokens&) {
    // LoadResumeData pushes a cursor for a restored choice too, and End pops it if the scene
    // closes in state 4.
    PushCursor();
    if (choice_) choice_->Show();
    waitState_ = 4;
    choiceOpen_ = true;
    // A choice ends skipping, so the player stops here to answer.
    skipFlag_ = false;
    skipMode_ = false;
    return true;
}

// The page must reach the backlog before ClearPage and before pageVoices_ is emptied. Font size
// and speed then go back to their defaults, so changes by the script last for one page.
void CSceneAdvImpl::PushPageToBackLog() {
    if (window_) {
        if (backlog_)
            backlog_->AddEntry(window_->GetPageNames(), window_->GetPageTexts(), pageVoices_);
        window_->ClearPage();
        window_->SetFontSize(12, 24);
        if (systemData_) window_->SetSpeed(systemData_->GetTextSpeed());
    }
    pageVoices_.clear();
}

// Each listed layer's stand picture follows the voice channel of its place
// in the list.
void CSceneAdvImpl::StartLipSync(int layer) {
    if (layer < 0) return;
    // The list's size before the push is the channel: the first layer gets 0, the second 1.
    picture_.GetLayer(layer).SetVoice(services_.voice, static_cast<int>(lipSyncLayers_.size()));
    lipSyncLayers_.push_back(layer);
}

void CSceneAdvImpl::StopLipSync() {
    for (int layer : lipSyncLayers_)
        if (CScriptLayer* found = picture_.FindLayer(layer)) found->SetVoice(nullptr, 0);
    lipSyncLayers_.clear();
}
