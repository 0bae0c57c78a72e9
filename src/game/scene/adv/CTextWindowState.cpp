// The message window's part of the resume data ("textwindow").
#include <algorithm>

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDataTag.h"
#include "scene/adv/CTextWindow.h"

namespace {

// Reads the tag's values in order; past the end it answers the defaults,
// so a short section never reads outside the tag.
class ValueReader {
public:
    ValueReader(const QelSDK::CDataTag& tag, unsigned at) : tag_(tag), at_(at) {}
    int Int(int def = 0) { return at_ < tag_.GetValueCount() ? tag_.GetInt(at_++, def) : def; }
    std::string String() {
        std::string out;
        if (at_ < tag_.GetValueCount()) tag_.GetString(out, at_++, std::string());
        return out;
    }
    unsigned Left() const { return at_ < tag_.GetValueCount() ? tag_.GetValueCount() - at_ : 0; }

private:
    const QelSDK::CDataTag& tag_;
    unsigned at_;
};

// The countdown a restored page may wait before its next character.
constexpr int kMaxRestoredCountdown = 255;

}  // namespace

void CTextWindow::WriteState(QelSDK::CDataTag& tag) const {
    tag.AddInt(originX_);
    tag.AddInt(originY_);
    tag.AddInt(static_cast<int>(segments_.size()));
    for (const TEXTSEGMENT& s : segments_) {
        tag.AddString(s.text);
        tag.AddString(s.ruby);
        tag.AddInt(s.rubyOffsetX);
    }
    tag.AddInt(centerX_);
    tag.AddInt(centerY_);
    tag.AddString(name_);
    tag.AddInt(segmentIndex_);
    tag.AddInt(charsShown_);
    tag.AddInt(countdown_);
    tag.AddInt(style_);
    tag.AddString(fontFace_);
    tag.AddInt(fontWidth_);
    tag.AddInt(fontHeight_);
    for (unsigned char flag : rubyLines_) tag.AddInt(flag ? 1 : 0);
}

void CTextWindow::ReadState(const QelSDK::CDataTag& tag, unsigned first) {
    ValueReader in(tag, first);
    originX_ = in.Int();
    originY_ = in.Int();
    // A segment takes three values: no count beyond what the tag holds.
    const int count = std::clamp(in.Int(), 0, static_cast<int>(in.Left() / 3));
    segments_.clear();
    for (int i = 0; i < count; ++i) {
        TEXTSEGMENT s;
        s.text = in.String();
        s.ruby = in.String();
        s.rubyOffsetX = in.Int();
        segments_.push_back(std::move(s));
    }
    centerX_ = in.Int(320);
    centerY_ = in.Int(420);
    name_ = in.String();
    segmentIndex_ = std::clamp(in.Int(), 0, count);
    const int chars =
        segmentIndex_ < count ? QelSDK::GetCharCount(segments_[segmentIndex_].text) : 0;
    charsShown_ = std::clamp(in.Int(), 0, chars);
    countdown_ = std::clamp(in.Int(), -1, kMaxRestoredCountdown);
    SetStyle(in.Int(-1));
    in.String();  // the saved face is passed over: the scene's face holds
    const int width = in.Int(12);
    const int height = in.Int(24);
    SetFontSize(width, height);
    for (unsigned char& flag : rubyLines_) flag = in.Int() == 1 ? 1 : 0;
    itemMode_ = false;
    items_.clear();
}
