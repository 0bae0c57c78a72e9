#pragma once
// The adventure scene's message window. Text runs from the script are cut
// into segments with optional ruby (a small reading drawn above its base),
// laid out as one page centred on the window's centre and typed a character
// at a time at the speed in frames per character; the speaker name starts
// the page. A Text block shows rows of a right-aligned label and a text,
// typed together. The window also yields its page for the backlog, the
// comment of a save and its part of the resume data.
//
// Typical use by the scene:
//   window.Init(&device); window.SetCenter(320, 430);
//   window.SetFont(face, 12, 24); window.SetSpeed(speed); window.SetAlpha(a);
//   per text run:  if (window.IsPageEmpty()) window.LayoutPage(page, name);
//                  window.AddText(run);
//   per frame:     window.Update(); ... window.Draw(&device);
//   page end:      backlog.AddEntry(window.GetPageNames(), window.GetPageTexts(), ...);
//                  window.ClearPage();
//
// Texts are Shift-JIS bytes; widths are per byte (a two-byte character is
// two font widths wide). "\n" (a backslash and n) in a run is a line feed.

#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Graphic/QelFont.h"
#include "QelSDK/Graphic/QelTextuerImage.h"
#include "scene/adv/IScriptTextWindow.h"

namespace QelSDK {
class CDataTag;
class CRenderDevice;
}  // namespace QelSDK
class CSystemData;

// One piece of a page; an empty text is a line break.
struct TEXTSEGMENT {
    std::string text;
    std::string ruby;
    int rubyOffsetX = 0;
    bool operator==(const TEXTSEGMENT&) const = default;
};

// One row of a Text block.
struct TEXTITEM {
    std::string label;
    std::string text;
};

struct RUBYPAIRS {
    std::vector<std::string> texts;
    std::vector<std::string> rubies;  // as many as texts; empty for plain text
};

// Splits "{ruby base}" markup out of a text run. Only single-byte "{", " "
// and "}" are markup; two-byte characters are always taken whole.
RUBYPAIRS ParseRuby(const std::string& text);

class CTextWindow : public IScriptTextWindow {
public:
    // What the glyph cache holds: font sizes are kept inside these.
    static constexpr int kMaxFontWidth = 64;
    static constexpr int kMaxFontHeight = 128;

    CTextWindow() = default;

    // Style 0, the frame and style pictures loaded, the ruby font made.
    void Init(QelSDK::CRenderDevice* device);
    // ClearPage takes the speed back from it when set.
    void SetSystemData(const CSystemData* systemData) { systemData_ = systemData; }

    void SetCenter(int x, int y) {
        centerX_ = x;
        centerY_ = y;
    }
    // -1 no style bar; 0 the style table's row; 1 has no row: the frame
    // stays and no bar is drawn.
    void SetStyle(int style);
    int GetStyle() const { return style_; }
    void SetName(const std::string& name) { name_ = name; }
    void SetSpeed(int speed) { speed_ = speed; }
    int GetSpeed() const { return speed_; }
    // The low byte is the frame's opacity.
    void SetAlpha(int alpha) { alpha_ = alpha; }

    void SetFont(const std::string& face, int width, int height);
    void SetFontFace(const std::string& face) { SetFont(face, fontWidth_, fontHeight_); }
    void SetFontSize(int width, int height) { SetFont(fontFace_, width, height); }
    const std::string& GetFontFace() const { return fontFace_; }
    int GetFontWidth() const { return fontWidth_; }
    int GetFontHeight() const { return fontHeight_; }

    // --- the script runner's seam ---
    bool IsPageEmpty() const override { return segments_.empty() && !itemMode_; }
    std::vector<std::string> GetPageNames() const override;
    // Places the page (expanded text, speaker name) centred on the centre.
    void LayoutPage(const std::string& text, const std::string& name) override;
    // Appends the run's segments; typing goes on where it stands.
    void AddText(const std::string& text) override;

    // Text-block mode until the next ClearPage.
    void SetItems(const std::vector<TEXTITEM>& rows);
    // Empties the page, font size back to 12 x 24, speed back to the
    // system data's.
    void ClearPage();

    // Once per frame.
    void Update();
    // Everything shows at once.
    void FinishPage();
    bool IsPageDone() const;
    void Draw(QelSDK::CRenderDevice* device);

    // Text-block mode: the rows' texts; else one text with every line
    // break as a line feed.
    std::vector<std::string> GetPageTexts() const;
    // At most 62 bytes (63 when a two-byte character straddles), never half
    // a character; empty when it would be the name alone.
    std::string GetSaveComment() const;

    // The "textwindow" values of the resume data.
    void WriteState(QelSDK::CDataTag& tag) const;
    // Reads what WriteState wrote from `first` on. Counts are bounded by
    // the values present and the typing position is kept inside the page.
    void ReadState(const QelSDK::CDataTag& tag, unsigned first);

    // --- state for the scene and its tests ---
    int GetOriginX() const { return originX_; }
    int GetOriginY() const { return originY_; }
    const std::vector<TEXTSEGMENT>& GetSegments() const { return segments_; }
    int GetSegmentIndex() const { return segmentIndex_; }
    int GetCharsShown() const { return charsShown_; }
    bool IsItemMode() const { return itemMode_; }
    bool GetRubyLine(int line) const { return line >= 0 && line < 3 && rubyLines_[line]; }

private:
    void StepTyping();
    void DrawPage(QelSDK::CRenderDevice* device);
    void DrawItems(QelSDK::CRenderDevice* device);
    int RubyHeightOfLine(int line) const;
    int FontWidth() const { return font_ ? font_->GetWidth() : 0; }
    int FontHeight() const { return font_ ? font_->GetHeight() : 0; }
    int RubyFontWidth() const { return rubyFont_ ? rubyFont_->GetWidth() : 0; }
    int RubyFontHeight() const { return rubyFont_ ? rubyFont_->GetHeight() : 0; }

    QelSDK::CRenderDevice* device_ = nullptr;
    const CSystemData* systemData_ = nullptr;

    int originX_ = 0;
    int originY_ = 0;
    std::vector<TEXTSEGMENT> segments_;
    int centerX_ = 320;
    int centerY_ = 420;
    std::string name_;
    int segmentIndex_ = 0;
    int charsShown_ = 0;
    int countdown_ = 0;
    int speed_ = 20;
    int alpha_ = 204;

    std::string fontFace_;
    int fontWidth_ = 12;
    int fontHeight_ = 24;
    std::shared_ptr<QelSDK::IFont> font_;
    std::shared_ptr<QelSDK::IFont> rubyFont_;

    int style_ = -1;
    QelSDK::CTextuerImage frame_;
    QelSDK::CTextuerImage stylePicture_;

    unsigned char rubyLines_[3] = {0, 0, 0};

    bool itemMode_ = false;
    std::vector<TEXTITEM> items_;
    QelSDK::CLinearValue<int> itemTyping_;
    int labelWidth_ = 0;
};
