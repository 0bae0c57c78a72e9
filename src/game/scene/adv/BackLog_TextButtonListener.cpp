/*
 * Holds copies of one page's names and texts and draws them line by line in the current colour.
 * Setup must run first: it fixes the line count, which sets the height HitTest accepts and which
 * the window uses to place the next row.
 */
#include "scene/adv/BackLog_TextButtonListener.h"

#include <algorithm>
#include <climits>

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Graphic/QelRenderDevice.h"

void BackLog_TextButtonListener::Setup(const std::vector<std::string>& names,
                                       const std::vector<std::string>& texts,
                                       const std::shared_ptr<QelSDK::IFont>& font, bool hasVoices) {
    names_ = names;
    texts_ = texts;
    font_ = font;
    hasVoices_ = hasVoices;
    // A refilled row starts white, whatever it showed before; only a later OnFocus can turn it
    // yellow.
    color_ = kWhite;
    lineCount_ = LineCount(texts);
}

int BackLog_TextButtonListener::LineCount(const std::vector<std::string>& texts) {
    // Line feeds count only in a lone text: {"a\nb"} gives 2, but {"a\nb", "c"} also gives 2, one
    // per entry. An empty list gives 0, so such a row has no height to hit.
    if (texts.size() != 1)
        return static_cast<int>(std::min<std::size_t>(texts.size(), INT_MAX / 2));
    const std::string& t = texts[0];
    int lines = 1;
    for (std::size_t i = 0; i < t.size(); i += QelSDK::GetCharWidth(t, i)) {
        if (t[i] == '\n' && lines < INT_MAX / 2) ++lines;
    }
    return lines;
}

bool BackLog_TextButtonListener::HitTest(QelSDK::GUIPOINT p) {
    const long long height = static_cast<long long>(font_ ? font_->GetHeight() : 0) * lineCount_;
    return 0 <= p.x && p.x < 600 && 0 <= p.y && p.y < height;
}

void BackLog_TextButtonListener::OnFocus(bool focused) {
    // Only a row that can replay a voice shows the focus.
    if (hasVoices_) color_ = focused ? kYellow : kWhite;
}

void BackLog_TextButtonListener::Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) {
    if (!device || !font_) return;
    // The name column is measured in bytes: a widest name of 6 bytes in a font 12 wide puts the
    // texts 72 pixels to the right.
    std::size_t widest = 0;
    for (const std::string& n : names_) widest = std::max(widest, n.size());
    const long long column = static_cast<long long>(widest) * font_->GetWidth();
    const QelSDK::COLOR32 color = QelSDK::COLOR32::FromARGB(color_);
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        const float y =
            static_cast<float>(position.y + static_cast<long long>(i) * font_->GetHeight());
        if (i < names_.size()) {
            device->DrawText(QelSDK::D3DXVECTOR2{static_cast<float>(position.x), y}, font_, color,
                             names_[i], -1, 0);
        }
        device->DrawText(QelSDK::D3DXVECTOR2{static_cast<float>(position.x + column), y}, font_,
                         color, texts_[i], -1, 0);
    }
}
