/*
 * Draws the comment box and the text being composed in the IME. OnIme, OnFocus, OnActive and
 * Update only store state, and Draw reads it together with the text and caret it is given.
 */
#include "scene/Save/SaveFepListener.h"

#include "QelSDK/Graphic/QelFont.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Input/QelIME.h"
#include "scene/Save/SaveSlots.h"

namespace {
constexpr QelSDK::COLOR32 kWhite{255, 255, 255, 255};
constexpr QelSDK::COLOR32 kYellow{0, 255, 255, 255};
constexpr QelSDK::COLOR32 kBlack{0, 0, 0, 255};
constexpr int kFontHeight = 14;
}  // namespace

bool SaveFepListener::HitTest(QelSDK::GUIPOINT p) {
    return 0 <= p.x && p.x < 450 && 0 <= p.y && p.y < 16;
}

void SaveFepListener::OnFocus(bool focused) {
    focused_ = focused;
    // Zero is the start of the shown half, so the caret is visible at once.
    if (focused) blink_ = 0;
}

void SaveFepListener::OnIme(QelSDK::IIME* ime) {
    if (!ime) return;
    composition_ = SaveSlots::CleanComment(ime->GetCompositionString());
    imeCursor_ = ime->GetCursorPos();
}

void SaveFepListener::Draw(QelSDK::GUIPOINT position, const std::string& text, int caret,
                           QelSDK::CRenderDevice* device) {
    if (!device || !font_) return;
    const float x = static_cast<float>(position.x), y = static_cast<float>(position.y);
    const QelSDK::COLOR32& colour = focused_ && !active_ ? kYellow : kWhite;
    device->DrawText({x, y}, font_, colour, SaveSlots::CleanComment(text), -1, 0);
    if (!active_) return;
    // The caret counts bytes, not characters: caret 4 stands 28 pixels in.
    const float at = x + static_cast<float>(kByteWidth * caret);
    if (IsCaretShown()) device->DrawText({at - 3, y}, font_, kWhite, "|", -1, 0);
    if (composition_.empty()) return;
    const float width = static_cast<float>(kByteWidth * composition_.size());
    // The block hides the text beneath the composition, so it is drawn after that text and before
    // the black letters.
    device->DrawRect({at, y}, {width, static_cast<float>(kFontHeight)}, kWhite, kWhite, kWhite,
                     kWhite);
    device->DrawText({at, y}, font_, kBlack, composition_, -1, 0);
    // A negative cursor counts as the start of the composition.
    const int cursor = imeCursor_ < 0 ? 0 : imeCursor_;
    device->DrawText({at + static_cast<float>(kByteWidth * cursor) - 3, y}, font_, kBlack, "|", -1,
                     0);
}
