// The message window's page: ruby markup, layout, typing and the texts it
// yields.
#include "scene/adv/CTextWindow.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "CSystemData.h"
#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Graphic/QelRenderDevice.h"

namespace {

using QelSDK::GetCharWidth;

// The picture of the one row of the style table.
constexpr const char* kStylePicture = "system\\adv\\parts02.png";
constexpr const char* kFramePicture = "system\\adv\\parts01.png";

int Clamp(int value, int low, int high) { return std::min(std::max(value, low), high); }

// Page sums are done in 64 bits and pinned here, so huge coordinates or texts stop at the int
// limits instead of overflowing.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::min<std::int64_t>(std::max<std::int64_t>(value, INT_MIN), INT_MAX));
}

// The longest text in bytes.
int LongestBytes(const std::vector<std::string>& texts) {
    std::size_t longest = 0;
    for (const std::string& t : texts) longest = std::max(longest, t.size());
    return static_cast<int>(std::min<std::size_t>(longest, INT_MAX));
}

}  // namespace

// A three-state scan: "{" closes the plain piece, the first space after it ends the ruby and "}"
// ends the base. "ab{xy cd}e" gives the texts ab, cd, e with the rubies empty, xy, empty. Later
// spaces belong to the base, and a "}" outside a base stays as text.
RUBYPAIRS ParseRuby(const std::string& text) {
    enum { kPlain, kRuby, kBase } state = kPlain;
    RUBYPAIRS out;
    std::string piece;
    std::string ruby;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = GetCharWidth(text, i);
        char c = text[i];
        if (n == 1 && state == kPlain && c == '{') {
            if (!piece.empty()) {
                out.texts.push_back(piece);
                out.rubies.emplace_back();
            }
            piece.clear();
            state = kRuby;
        } else if (n == 1 && state == kRuby && c == ' ') {
            ruby = piece;
            piece.clear();
            state = kBase;
        } else if (n == 1 && state == kBase && c == '}') {
            out.texts.push_back(piece);
            out.rubies.push_back(ruby);
            piece.clear();
            ruby.clear();
            state = kPlain;
        } else {
            piece.append(text, i, n);
        }
        i += n;
    }
    if (!piece.empty()) {
        out.texts.push_back(piece);
        out.rubies.emplace_back();
    }
    return out;
}

void CTextWindow::Init(QelSDK::CRenderDevice* device) {
    device_ = device;
    frame_.Load(kFramePicture);
    SetStyle(0);
    itemMode_ = false;
    if (device_) {
        rubyFont_ = device_->GetFont(1, 5, 10);
        // A font made earlier is kept. SetFont without a device only stores face and size, so the
        // font is made here.
        if (!font_) SetFont(fontFace_, fontWidth_, fontHeight_);
    }
}

void CTextWindow::SetStyle(int style) {
    style_ = style;
    if (style == 0) {
        stylePicture_.Load(kStylePicture);
    } else {
        // No row to show: -1 asks for none, 1 has none in the table.
        stylePicture_.Release();
    }
}

void CTextWindow::SetFont(const std::string& face, int width, int height) {
    fontFace_ = face;
    fontWidth_ = Clamp(width, 1, kMaxFontWidth);
    fontHeight_ = Clamp(height, 1, kMaxFontHeight);
    if (device_) font_ = device_->CreateFont(fontFace_, fontWidth_, fontHeight_);
}

std::vector<std::string> CTextWindow::GetPageNames() const {
    if (!itemMode_) return {name_};
    std::vector<std::string> names;
    for (const TEXTITEM& row : items_) names.push_back(row.label);
    return names;
}

std::vector<std::string> CTextWindow::GetPageTexts() const {
    std::vector<std::string> texts;
    if (itemMode_) {
        for (const TEXTITEM& row : items_) texts.push_back(row.text);
        return texts;
    }
    std::string all;
    for (const TEXTSEGMENT& s : segments_) {
        if (s.text.empty()) {
            all.push_back('\n');
        } else {
            all += s.text;
        }
    }
    texts.push_back(all);
    return texts;
}

// Measures the whole page before it is typed, so the text doesn't shift as it appears. The width
// is the widest line plus the name: without ruby, at font 12 x 24, a 4-byte name and lines of 10
// and 6 bytes give 120 + 48 = 168 by 48, so a centre of 320, 420 puts the origin at 236, 396.
void CTextWindow::LayoutPage(const std::string& text, const std::string& name) {
    name_ = name;
    std::fill(std::begin(rubyLines_), std::end(rubyLines_), 0);
    RUBYPAIRS pairs = ParseRuby(text);
    std::string joined;
    int line = 0;
    for (std::size_t p = 0; p < pairs.texts.size(); ++p) {
        // Only the first three lines have their own ruby spacing.
        if (!pairs.rubies[p].empty() && line < 3) rubyLines_[line] = 1;
        joined += pairs.texts[p];
        // Counted after the flag is set, so a base with a line feed in it marks the line it starts
        // on.
        line += static_cast<int>(std::count(pairs.texts[p].begin(), pairs.texts[p].end(), '\n'));
    }

    const std::int64_t w = FontWidth();
    std::int64_t width = 0, lineWidth = 0, height = FontHeight();
    for (std::size_t i = 0; i < joined.size();) {
        std::size_t n = GetCharWidth(joined, i);
        char c = joined[i];
        if (n == 2) {
            lineWidth += 2 * w;
        } else if (c == '\n') {
            width = std::max(width, lineWidth);
            lineWidth = 0;
            height += FontHeight();
        } else if (c != '\r') {
            lineWidth += w;
        }
        i += n;
    }
    width = std::max(width, lineWidth);
    width += static_cast<std::int64_t>(name_.size()) * w;
    // DrawPage moves down by the same ruby height on flagged lines; the two must agree or the page
    // sits off centre.
    for (unsigned char flag : rubyLines_) {
        if (flag) height += RubyFontHeight();
    }
    originX_ = ClampToInt(centerX_ - width / 2);
    originY_ = ClampToInt(centerY_ - height / 2);
}

// Cuts the run at line feeds so that each segment lies on one line: ab, a line feed and cd become
// three segments, the middle one empty.
void CTextWindow::AddText(const std::string& text) {
    RUBYPAIRS pairs = ParseRuby(text);
    auto push = [&](const std::string& piece, const std::string& ruby) {
        TEXTSEGMENT s{piece, ruby, 0};
        // The ruby is centred over its base.
        if (!piece.empty() && !ruby.empty()) {
            // A 4-byte base at width 12 under a 6-byte ruby at width 5 gives 24 - 15 = 9. A ruby
            // wider than its base gets a negative offset and starts left of it.
            std::int64_t offset = static_cast<std::int64_t>(piece.size()) * FontWidth() / 2 -
                                  static_cast<std::int64_t>(ruby.size()) * RubyFontWidth() / 2;
            s.rubyOffsetX = ClampToInt(offset);
        }
        segments_.push_back(std::move(s));
    };
    for (std::size_t p = 0; p < pairs.texts.size(); ++p) {
        const std::string& t = pairs.texts[p];
        std::string ruby = pairs.rubies[p];
        std::string piece;
        for (std::size_t i = 0; i < t.size();) {
            std::size_t n = GetCharWidth(t, i);
            bool lineFeed =
                n == 1 && (t[i] == '\n' || (t[i] == '\\' && i + 1 < t.size() && t[i + 1] == 'n'));
            if (lineFeed) {
                push(piece, ruby);
                // An empty piece already served as the break when pushed above; a second one would
                // double the line feed.
                if (!piece.empty()) push(std::string(), std::string());
                piece.clear();
                ruby.clear();
                i += t[i] == '\\' ? 2 : 1;
                continue;
            }
            if (!(n == 1 && t[i] == '\r')) piece.append(t, i, n);
            i += n;
        }
        if (!piece.empty()) push(piece, ruby);
    }
    countdown_ = speed_;
}

// The longest label and the longest text set the two columns, and the block is centred as a whole:
// 6 and 20 bytes at width 12 make 312, so a centre of 320 gives an origin of 164.
void CTextWindow::SetItems(const std::vector<TEXTITEM>& rows) {
    items_ = rows;
    std::vector<std::string> labels, texts;
    for (const TEXTITEM& row : rows) {
        labels.push_back(row.label);
        texts.push_back(row.text);
    }
    labelWidth_ = LongestBytes(labels);
    const int textWidth = LongestBytes(texts);
    originX_ = ClampToInt(centerX_ -
                          (static_cast<std::int64_t>(labelWidth_) + textWidth) * FontWidth() / 2);
    originY_ = ClampToInt(centerY_ - static_cast<std::int64_t>(rows.size()) * FontHeight() / 2);
    itemTyping_.start = 0;
    itemTyping_.target = textWidth;
    // The longest text sets the duration for all rows: 20 bytes at speed 2 take 40 frames. Speed 0
    // gives 0 frames, which IsPageDone takes as finished.
    itemTyping_.frames = ClampToInt(static_cast<std::int64_t>(textWidth) * speed_);
    itemTyping_.elapsed = 0;
    itemMode_ = true;
}

void CTextWindow::ClearPage() {
    segments_.clear();
    items_.clear();
    itemMode_ = false;
    itemTyping_ = {};
    labelWidth_ = 0;
    name_.clear();
    segmentIndex_ = 0;
    charsShown_ = 0;
    countdown_ = 0;
    std::fill(std::begin(rubyLines_), std::end(rubyLines_), 0);
    SetFontSize(12, 24);
    if (systemData_) speed_ = systemData_->GetTextSpeed();
}

void CTextWindow::Update() {
    if (itemMode_) {
        // Kept at its end, so that it never wraps.
        if (itemTyping_.elapsed < INT_MAX) ++itemTyping_.elapsed;
        return;
    }
    StepTyping();
}

// segmentIndex_ is the segment being typed and charsShown_ how much of it shows; an index equal to
// the count means all is typed. At speed 2 a character appears every second frame, and moving to
// the next segment keeps that pace.
void CTextWindow::StepTyping() {
    const int count = static_cast<int>(segments_.size());
    const bool inside = segmentIndex_ >= 0 && segmentIndex_ < count;
    // Speed 0 fills the segment before the check below, so a whole segment passes per frame.
    if (speed_ == 0 && inside) charsShown_ = QelSDK::GetCharCount(segments_[segmentIndex_].text);
    if (countdown_ <= 0 && inside) {
        if (charsShown_ < QelSDK::GetCharCount(segments_[segmentIndex_].text)) {
            ++charsShown_;
            // This frame is already part of the wait, hence one less; a segment change reaches the
            // same value through the decrement at the end.
            countdown_ = speed_ > INT_MIN ? speed_ - 1 : speed_;
            return;
        }
        do {
            ++segmentIndex_;
        } while (segmentIndex_ < count && segments_[segmentIndex_].text.empty());
        charsShown_ = 1;
        countdown_ = speed_;
    }
    if (countdown_ > INT_MIN) --countdown_;
}

void CTextWindow::FinishPage() {
    if (itemMode_) {
        itemTyping_.elapsed = itemTyping_.frames;
        return;
    }
    if (segmentIndex_ < static_cast<int>(segments_.size())) {
        // An index past the last segment makes DrawPage show them all whole, and the zeroed
        // character count lets a run added later start from its first character.
        countdown_ = 0;
        charsShown_ = 0;
        segmentIndex_ = static_cast<int>(segments_.size());
    }
}

bool CTextWindow::IsPageDone() const {
    if (itemMode_) return itemTyping_.frames == 0 || itemTyping_.elapsed >= itemTyping_.frames;
    // After the last character the page stays unfinished until the countdown has run out.
    return countdown_ <= 0 && segmentIndex_ >= static_cast<int>(segments_.size());
}

std::string CTextWindow::GetSaveComment() const {
    std::string all;
    std::string head;
    if (itemMode_) {
        if (items_.empty() || items_[0].text.empty()) return std::string();
        head = items_[0].label;
        all = head + items_[0].text;
    } else {
        head = name_;
        all = name_;
        // Line breaks are empty segments and add nothing, so the lines run together.
        for (const TEXTSEGMENT& s : segments_) all += s.text;
    }
    std::string kept;
    for (std::size_t i = 0; i < all.size() && kept.size() <= 61;) {
        std::size_t n = GetCharWidth(all, i);
        kept.append(all, i, n);
        i += n;
    }
    if (kept == head) return std::string();
    return kept;
}
