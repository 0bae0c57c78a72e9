// The story scene's script runner, file-number arguments and id lists.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "CSystemData.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Input/QelKeybord.h"
#include "scene/adv/AdvDecimal.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/IScriptTextWindow.h"

namespace {

// Reads the script item by item and runs it until something has to wait. RunScript marks each item
// as read, lets DecideSkip set the skip flag, then executes the item as a statement or gives it to
// the text window, which ends the run. itemIndex_ counts the items passed and selects the read
// mark, so code that moves the reader for good must move it too. The helpers for file numbers and
// id lists share none of this state.
constexpr unsigned kKeyControl = 17;
constexpr int kStatementPW = 4;
constexpr int kStatementNW = 5;
constexpr int kStatementName = 7;

}  // namespace

void CSceneAdvImpl::LoadIdLists() {
    LoadIdList("system\\imagelist.txt", imageList_);
    LoadIdList("system\\Soundlist.txt", soundList_);
}

std::string CSceneAdvImpl::ReadItem() {
    // OnIf and OnJump read through here too, so the items they pass over count towards
    // kItemsPerRun.
    ++itemsThisRun_;
    return reader_.ReadNext();
}

bool CSceneAdvImpl::HasReadMark(int item) const {
    // A true result also proves that systemData_ is set; callers dereference it on that ground.
    return systemData_ && scriptNumber_ >= 0 && scriptNumber_ < CSystemData::kScriptCount &&
           item >= 0 && item < CSystemData::kTextItemCount;
}

// With unread skipping on, Control or the skip mode skips whatever comes. With automatic skipping
// the read mark alone decides, without a key. Otherwise both a request and a read mark are needed,
// and skipMode_ stays set across an unread item.
void CSceneAdvImpl::DecideSkip() {
    bool control = keybord_ && keybord_->IsKeyDown(kKeyControl);
    bool read = HasReadMark(itemIndex_) && systemData_->IsTextRead(scriptNumber_, itemIndex_);
    if (systemData_ && systemData_->IsSkipUnread()) {
        if (control || skipMode_) {
            skipFlag_ = true;
        } else {
            skipFlag_ = false;
            skipMode_ = false;
        }
    } else if (systemData_ && systemData_->IsAutoSkipRead()) {
        skipFlag_ = read;
    } else if (control || skipMode_) {
        skipFlag_ = read;
    } else {
        skipFlag_ = false;
        skipMode_ = false;
    }
}

void CSceneAdvImpl::LookAheadPage(const std::string& run) {
    // Reads from reader_ directly and puts the position back, so neither itemsThisRun_ nor
    // itemIndex_ notices the look ahead. Statements are not executed: an If or Jump is not
    // followed, and variables expand with the values they have now.
    const int resume = reader_.GetPosition();
    std::string page = run;
    std::vector<std::string> names = textWindow_->GetPageNames();
    std::string name = names.empty() ? std::string() : names.front();
    Tokens tokens;
    while (!reader_.AtEnd()) {
        std::string item = reader_.ReadNext();
        if (item.empty()) break;
        if (item[0] != '<') {
            page += item;
            continue;
        }
        tokens.clear();
        TokenizeStatement(item, tokens);
        int number = LookupStatement(tokens[0]);
        if (number == kStatementPW || number == kStatementNW) break;
        if (number == kStatementName)
            name = tokens.size() > 1 ? ExpandMessageText(tokens[1]) : std::string();
    }
    reader_.SetPosition(resume);
    textWindow_->LayoutPage(ExpandMessageText(page), name);
}

bool CSceneAdvImpl::RunScript() {
    itemsThisRun_ = 0;
    for (;;) {
        if (reader_.AtEnd()) return false;
        std::string item = ReadItem();
        if (item.empty()) return false;

        if (HasReadMark(itemIndex_)) systemData_->SetTextRead(scriptNumber_, itemIndex_);
        // Moved on before DecideSkip, which therefore asks about the following item; the current
        // one has just been marked.
        ++itemIndex_;
        DecideSkip();

        if (item[0] == '<') {
            if (ExecuteStatement(item)) return true;
            if (itemsThisRun_ >= kItemsPerRun) {
                // A run of statements this long may be a loop: wait a frame.
                waitState_ = 1;
                waitCounter_ = 1;
                return true;
            }
            continue;
        }

        if (textWindow_) {
            if (textWindow_->IsPageEmpty()) LookAheadPage(item);
            textWindow_->AddText(item);
        }
        waitState_ = 0;
        if (autoFlag_ && systemData_) {
            // Computed in 64 bits and clamped afterwards: 20 characters at text speed 3 and auto
            // speed 60 give 20 * 3 + 60 + 30 = 150.
            std::int64_t wait = static_cast<std::int64_t>(QelSDK::GetCharCount(item)) *
                                    systemData_->GetTextSpeed() +
                                systemData_->GetAutoSpeed() + 30;
            autoWait_ = static_cast<int>(std::clamp<std::int64_t>(wait, INT_MIN, INT_MAX));
        } else {
            autoWait_ = -1;
        }
        return true;
    }
}

int CSceneAdvImpl::FileNumberArgument(const std::string& argument) {
    // Letters before the number are dropped and the rest is evaluated as an expression: "bg12"
    // gives 12, "bg12-2" gives 10.
    size_t first = argument.find_first_of("0123456789-");
    QelSDK::AssertReport(QEL_HERE, first == std::string::npos,
                         SJIS("想定外の文字列が検出されました %s"), argument.c_str());
    if (first == std::string::npos) return 90100101;
    return EvaluateExpression(argument.substr(first));
}

void LoadIdListFromMemory(const std::string& bytes, IdList& list) {
    const std::string text = bytes + "\r\n";
    const size_t size = text.size();
    size_t i = 0;
    for (;;) {
        while (i < size &&
               (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
            ++i;
        // The id runs to the next space (a tab does not end it).
        size_t idStart = i;
        while (i < size && text[i] != ' ') i += QelSDK::GetCharWidth(text, i);
        if (i >= size) return;
        int id = ParseDecimalPrefix(std::string_view(text).substr(idStart, i - idStart));
        while (i < size && (text[i] == ' ' || text[i] == '\t')) ++i;
        size_t nameStart = i;
        while (i < size && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' &&
               text[i] != '\n' && text[i] != ';')
            i += QelSDK::GetCharWidth(text, i);
        // For the line "12 a.png ; sky" the id is 12 and the name "a.png"; the blank after the
        // name already starts the comment, so a name cannot contain spaces.
        std::string name = text.substr(nameStart, i - nameStart);
        if (i < size && (text[i] == ' ' || text[i] == '\t' || text[i] == ';')) {
            // The rest of the line is a comment.
            while (i < size && text[i] != '\r' && text[i] != '\n')
                i += QelSDK::GetCharWidth(text, i);
            if (i < size) ++i;
        }
        // The report does not stop the load: of two entries with the same id the later name wins.
        QelSDK::AssertReport(QEL_HERE, list.count(id) != 0, SJIS("IDが重複しています %d\n%s"), id,
                             name.c_str());
        list[id] = std::move(name);
    }
}
