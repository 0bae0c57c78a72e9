#pragma once
// A one-line editor of Shift-JIS text with a caret. The manager activates
// it on a release over it or on Enter; only while active does it take the
// caret keys, and it edits with the typed text. Its picture, the IME's
// composition and candidates included, is drawn by the scene's listener.

#include <memory>
#include <string>

#include "QelSDK/Etc/Gui/QelGUIParts.h"

namespace QelSDK {

class TextBoxListener {
public:
    virtual ~TextBoxListener() = default;
    // Part-relative point.
    virtual bool HitTest(GUIPOINT point);
    virtual void Update();
    // The caret is a byte offset into the text.
    virtual void Draw(GUIPOINT position, const std::string& text, int caret, CRenderDevice* device);
    virtual void OnIme(IIME* ime);
    virtual void OnFocus(bool focused);
    virtual void OnActive(bool active);
};

class CGUITextBox : public CGUIParts {
public:
    CGUITextBox() = default;
    CGUITextBox(const CGUITextBox&) = delete;
    CGUITextBox& operator=(const CGUITextBox&) = delete;
    ~CGUITextBox() override = default;

    void SetListener(const std::shared_ptr<TextBoxListener>& listener) { listener_ = listener; }
    const std::string& GetText() const { return text_; }
    // Replaces the text, whole even beyond the maximum, with the caret at 0.
    void SetText(const std::string& text);
    // The most bytes the text may hold; cuts the text to it.
    void SetMaxLength(int maxLength);

    bool IsActivatable() override { return true; }
    bool IsMoveKey(int key) override;

protected:
    void OnUpdate() override;
    void OnDraw(GUIPOINT position, CRenderDevice* device) override;
    bool OnHitTest(GUIPOINT point) override;
    void OnMouseDown(GUIPOINT) override {}
    void OnMouseUp(GUIPOINT) override {}
    void OnMouseMove(GUIPOINT) override {}
    void OnKeyUp(int) override {}
    void OnKeyDown(int key) override;
    void OnText(const std::string& typed) override;
    void OnEnable(bool, bool) override {}
    void OnFocus(bool focused) override;
    void OnIme(IIME* ime) override;
    void OnActivate(GUIPOINT point) override;
    void OnDeactivate() override;

private:
    bool HasListener() const;
    // The caret clamped into the text, where every edit starts.
    size_t CaretOffset() const;
    void Backspace();
    // Puts characters in at the caret and moves the caret past them.
    void Insert(const std::string& characters);
    // Cuts the text to the longest beginning of at most the maximum bytes
    // that splits no two-byte character.
    void Cut();

    std::shared_ptr<TextBoxListener> listener_;
    std::string text_;
    int caret_ = 0;
    int maxLength_ = 30;
};

}  // namespace QelSDK
