#pragma once
// The music room's listeners. Each loads the room's parts picture for
// itself (the texture cache shares it) and draws rectangles of it.

#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUICheckButton.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

// Back and the page tabs: an image, another while focused, a rectangular
// hit area (left and top edges in, right and bottom out).
class BGM_RectButtonListener : public QelSDK::ButtonListener {
public:
    BGM_RectButtonListener(const QelSDK::RECT& image, const QelSDK::RECT& focusedImage,
                           const QelSDK::RECT& hit);
    bool HitTest(QelSDK::GUIPOINT point) override;
    void OnEnable(bool, bool) override { focused_ = false; }
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) override;
    void OnFocus(bool focused) override { focused_ = focused; }
    bool IsFocused() const { return focused_; }

protected:
    QelSDK::CTextuerImage picture_;
    QelSDK::RECT image_, focusedImage_, hit_;
    bool focused_ = false;
};

// The round previous and next buttons: hit within 18 pixels of (20, 20).
class BGM_MaruButtonListener : public BGM_RectButtonListener {
public:
    BGM_MaruButtonListener(const QelSDK::RECT& image, const QelSDK::RECT& focusedImage);
    bool HitTest(QelSDK::GUIPOINT point) override;
};

// Stop, play and pause: round; the focused image while checked or focused.
class BGM_PlayCheckListener : public QelSDK::CheckButtonListener {
public:
    BGM_PlayCheckListener(const QelSDK::RECT& image, const QelSDK::RECT& focusedImage);
    bool HitTest(QelSDK::GUIPOINT point, bool checked) override;
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device, bool checked) override;
    void OnFocus(bool focused) override { focused_ = focused; }
    void OnEnable(bool enabled, bool) override {
        if (!enabled) focused_ = false;
    }
    bool IsFocused() const { return focused_; }

private:
    QelSDK::CTextuerImage picture_;
    QelSDK::RECT image_, focusedImage_;
    bool focused_ = false;
};

// A track row, hit inside (0, 0)-(250, 20): the selection bar when
// checked, the focus bar when focused, then the track's title.
class BGM_TrackCheckListener : public QelSDK::CheckButtonListener {
public:
    explicit BGM_TrackCheckListener(const QelSDK::RECT& title);
    bool HitTest(QelSDK::GUIPOINT point, bool checked) override;
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device, bool checked) override;
    void OnFocus(bool focused) override { focused_ = focused; }
    void OnEnable(bool enabled, bool) override {
        if (!enabled) focused_ = false;
    }
    bool IsFocused() const { return focused_; }

private:
    QelSDK::CTextuerImage picture_;
    QelSDK::RECT title_;
    bool focused_ = false;
};
