#include "QelSDK/Etc/Gui/QelGUITextBox.h"

#include <algorithm>

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Etc/Gui/QelGUIKeys.h"

namespace QelSDK {
namespace {

using namespace guikey;

// The number of characters that begin before the byte offset.
int CharIndexOf(const std::string& text, size_t offset) {
    int index = 0;
    for (size_t i = 0; i < text.size() && i < offset; i += GetCharWidth(text, i)) ++index;
    return index;
}

// The bytes taken by the first `index` characters.
size_t OffsetOf(const std::string& text, int index) {
    size_t offset = 0;
    for (int k = 0; k < index && offset < text.size(); ++k) offset += GetCharWidth(text, offset);
    return offset;
}

bool IsControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

bool TextBoxListener::HitTest(GUIPOINT) { return false; }
void TextBoxListener::Update() {}
void TextBoxListener::Draw(GUIPOINT, const std::string&, int, CRenderDevice*) {}
void TextBoxListener::OnIme(IIME*) {}
void TextBoxListener::OnFocus(bool) {}
void TextBoxListener::OnActive(bool) {}

void CGUITextBox::SetText(const std::string& text) {
    text_ = text;
    caret_ = 0;
}

void CGUITextBox::SetMaxLength(int maxLength) {
    maxLength_ = maxLength;
    Cut();
}

bool CGUITextBox::IsMoveKey(int key) { return !IsActive() && IsArrowKey(key); }

bool CGUITextBox::HasListener() const {
    AssertReport(QEL_HERE, !listener_, SJIS("リスナの設定がされていません"));
    return listener_ != nullptr;
}

// Updating, drawing and hit-testing happen every frame: without a listener
// they are skipped quietly (the hit test answers false, as the base
// listener does).
void CGUITextBox::OnUpdate() {
    if (listener_) listener_->Update();
}

void CGUITextBox::OnDraw(GUIPOINT position, CRenderDevice* device) {
    if (listener_) listener_->Draw(position, text_, caret_, device);
}

bool CGUITextBox::OnHitTest(GUIPOINT point) { return listener_ && listener_->HitTest(point); }

void CGUITextBox::OnFocus(bool focused) {
    if (HasListener()) listener_->OnFocus(focused);
}

void CGUITextBox::OnIme(IIME* ime) {
    if (HasListener()) listener_->OnIme(ime);
}

void CGUITextBox::OnActivate(GUIPOINT) {
    if (HasListener()) listener_->OnActive(true);
}

void CGUITextBox::OnDeactivate() {
    if (HasListener()) listener_->OnActive(false);
}

size_t CGUITextBox::CaretOffset() const {
    return std::min<size_t>(static_cast<size_t>(std::max(caret_, 0)), text_.size());
}

void CGUITextBox::OnKeyDown(int key) {
    if (!IsActive()) return;
    size_t caret = CaretOffset();
    int index = CharIndexOf(text_, caret);
    switch (key) {
        case kEnter:
            // The manager reports 501 on its next update.
            Deactivate();
            break;
        case kLeft:
            caret_ = static_cast<int>(OffsetOf(text_, std::max(index - 1, 0)));
            break;
        case kRight:
            caret_ = static_cast<int>(OffsetOf(text_, std::min(index + 1, GetCharCount(text_))));
            break;
        case kDelete:
            if (caret < text_.size()) text_.erase(caret, GetCharWidth(text_, caret));
            break;
        default:
            break;
    }
}

void CGUITextBox::OnText(const std::string& typed) {
    // Each control byte acts where it stands in the frame's text, and none
    // is stored: Backspace takes the character before the caret, the others
    // (Enter, Tab, Esc and the rest) do nothing here. The characters between
    // them go in as one run. A control byte is never part of a two-byte
    // character: CP932 trail bytes start at 0x40.
    size_t start = 0;
    while (start <= typed.size()) {
        size_t end = start;
        while (end < typed.size() && !IsControlByte(typed[end])) ++end;
        if (end > start) Insert(typed.substr(start, end - start));
        if (end == typed.size()) break;
        if (typed[end] == 8) Backspace();
        start = end + 1;
    }
    Cut();
}

void CGUITextBox::Insert(const std::string& characters) {
    size_t caret = CaretOffset();
    text_.insert(caret, characters);
    caret_ = static_cast<int>(caret + characters.size());
    Cut();
}

void CGUITextBox::Backspace() {
    size_t caret = CaretOffset();
    int index = CharIndexOf(text_, caret);
    if (index == 0) return;
    size_t start = OffsetOf(text_, index - 1);
    text_.erase(start, GetCharWidth(text_, start));
    caret_ = static_cast<int>(start);
    Cut();
}

void CGUITextBox::Cut() {
    size_t limit = static_cast<size_t>(std::max(maxLength_, 0));
    if (text_.size() > limit) {
        size_t end = 0;
        while (end < text_.size() && end + GetCharWidth(text_, end) <= limit)
            end += GetCharWidth(text_, end);
        text_.resize(end);
    }
    caret_ = std::clamp(caret_, 0, static_cast<int>(text_.size()));
}

}  // namespace QelSDK
