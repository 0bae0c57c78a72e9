// The message window's drawing: frame, style bar, page and Text block.
#include <algorithm>
#include <cstdint>

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "scene/adv/CTextWindow.h"

using QelSDK::COLOR32;
using QelSDK::D3DXVECTOR2;

namespace {

constexpr COLOR32 kWhite = COLOR32(255, 255, 255, 255);

D3DXVECTOR2 At(std::int64_t x, std::int64_t y) {
    return D3DXVECTOR2{static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

int CTextWindow::RubyHeightOfLine(int line) const {
    return GetRubyLine(line) ? RubyFontHeight() : 0;
}

void CTextWindow::Draw(QelSDK::CRenderDevice* device) {
    if (!device || (segments_.empty() && items_.empty())) return;
    // The bar depends on the frame: an alpha of 256 has a low byte of 0 and hides both. The
    // frame's place is fixed, so SetCenter moves the text alone.
    if ((style_ == 0 || style_ == 1) && (alpha_ & 0xFF) != 0 && frame_.IsLoaded()) {
        const auto alpha = static_cast<std::uint8_t>(alpha_ & 0xFF);
        device->DrawTextureScale(D3DXVECTOR2{320, 430}, frame_, QelSDK::RECT{5, 383, 316, 427},
                                 D3DXVECTOR2{2.0f, 2.0f}, D3DXVECTOR2{155, 22}, alpha);
        // Style 1 has no row in the table: no bar.
        if (style_ == 0 && stylePicture_.IsLoaded()) {
            device->DrawTextureScale(D3DXVECTOR2{320, 428}, stylePicture_,
                                     QelSDK::RECT{0, 0, 512, 96}, D3DXVECTOR2{1.25f, 1.0f},
                                     D3DXVECTOR2{256, 48}, 255);
        }
    }
    if (!font_) return;
    if (itemMode_) {
        DrawItems(device);
    } else {
        DrawPage(device);
    }
}

// Draws the segments before segmentIndex_ whole and that one as far as charsShown_, walking x and
// y on from the page origin. The name shows whole from the start.
void CTextWindow::DrawPage(QelSDK::CRenderDevice* device) {
    const std::int64_t w = FontWidth();
    const std::int64_t nameWidth = static_cast<std::int64_t>(name_.size()) * w;
    std::int64_t x = originX_;
    std::int64_t y = originY_;
    int line = 0;
    if (!name_.empty()) {
        device->DrawText(At(x, y + RubyHeightOfLine(0)), font_, kWhite, name_, -1, 0);
        x += nameWidth;
    }
    const int count = static_cast<int>(segments_.size());
    const int shownUpTo = std::clamp(segmentIndex_, 0, count);
    for (int i = 0; i < shownUpTo; ++i) {
        const TEXTSEGMENT& s = segments_[i];
        if (s.text.empty()) {
            // Following lines hang under the text, not under the name.
            x = originX_ + (name_.empty() ? 0 : nameWidth);
            // Ruby sits at y with its base below: at heights 10 and 24, a flagged line has its
            // text at y + 10 and the next line starts at y + 34. The line number must change only
            // after this, as the height is that of the line being left.
            y += FontHeight() + RubyHeightOfLine(line);
            ++line;
            continue;
        }
        if (!s.ruby.empty() && rubyFont_) {
            device->DrawText(At(x + s.rubyOffsetX, y), rubyFont_, kWhite, s.ruby, -1, 0);
        }
        device->DrawText(At(x, y + RubyHeightOfLine(line)), font_, kWhite, s.text, -1, 0);
        x += static_cast<std::int64_t>(s.text.size()) * w;
    }
    if (segmentIndex_ < 0 || segmentIndex_ >= count) return;
    const TEXTSEGMENT& s = segments_[segmentIndex_];
    // A line break (also one carrying a ruby) draws nothing.
    const int chars = QelSDK::GetCharCount(s.text);
    // This also keeps the division below from a zero divisor.
    if (chars == 0) return;
    const int shown = std::clamp(charsShown_, 0, chars);
    if (!s.ruby.empty() && rubyFont_) {
        // The ruby grows in step with its base: 6 ruby characters over 4 show 1, 3, 4 and 6 as the
        // base goes from 1 to 4.
        const auto rubyShown = static_cast<int>(
            static_cast<std::int64_t>(QelSDK::GetCharCount(s.ruby)) * shown / chars);
        device->DrawText(At(x + s.rubyOffsetX, y), rubyFont_, kWhite, s.ruby, rubyShown, 0);
    }
    device->DrawText(At(x, y + RubyHeightOfLine(line)), font_, kWhite, s.text, shown, 0);
}

void CTextWindow::DrawItems(QelSDK::CRenderDevice* device) {
    const std::int64_t x = originX_ + static_cast<std::int64_t>(labelWidth_) * FontWidth();
    const QelSDK::CLinearValue<int>& t = itemTyping_;
    int limit = -1;
    // The division is reached only while elapsed is below frames, so frames is above 0 there.
    // Going from 0 to 20 over 40 frames, frame 10 gives 5; from frame 40 on the limit stays -1, as
    // for the label.
    if (t.elapsed < t.frames) {
        limit = static_cast<int>(t.start + static_cast<std::int64_t>(t.elapsed) *
                                               (static_cast<std::int64_t>(t.target) - t.start) /
                                               t.frames);
    }
    for (std::size_t r = 0; r < items_.size(); ++r) {
        const std::int64_t y = originY_ + static_cast<std::int64_t>(r) * FontHeight();
        // Both share the x between the columns: the label ends there and the text begins there.
        device->DrawText(At(x, y), font_, kWhite, items_[r].label, -1, 1);
        device->DrawText(At(x, y), font_, kWhite, items_[r].text, limit, 0);
    }
}
