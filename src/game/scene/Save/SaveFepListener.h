#pragma once
// The comment box of the save and load screens: the text 7 pixels a byte
// in the comment font, yellow while focused and idle, else white; while
// editing, a caret blinking 30 frames on and 30 off (restarted by gaining
// the focus) and the IME's composition on white with its own black caret.
// Control bytes are never drawn.

#include <memory>
#include <string>

#include "QelSDK/Etc/Gui/QelGUITextBox.h"

namespace QelSDK {
class IFont;
}

class SaveFepListener : public QelSDK::TextBoxListener {
public:
    static constexpr int kByteWidth = 7;
    static constexpr int kBlinkFrames = 60;

    explicit SaveFepListener(std::shared_ptr<QelSDK::IFont> font) : font_(std::move(font)) {}

    bool HitTest(QelSDK::GUIPOINT point) override;
    void Update() override { blink_ = (blink_ + 1) % kBlinkFrames; }
    void Draw(QelSDK::GUIPOINT position, const std::string& text, int caret,
              QelSDK::CRenderDevice* device) override;
    void OnIme(QelSDK::IIME* ime) override;
    void OnFocus(bool focused) override;
    void OnActive(bool active) override { active_ = active; }

    bool IsFocused() const { return focused_; }
    bool IsActive() const { return active_; }
    // The caret shows in the first half of the blink.
    bool IsCaretShown() const { return blink_ < kBlinkFrames / 2; }

private:
    std::shared_ptr<QelSDK::IFont> font_;
    bool focused_ = false;
    bool active_ = false;
    int blink_ = 0;
    std::string composition_;
    int imeCursor_ = 0;
};
