#pragma once
// One button of the in-game system menu: a normal and a focused rectangle
// of the parts picture, drawn with their top-left at the button position,
// sliding in from 18 pixels to the right and fading in over 10 frames once
// its start delay has run out.

#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Graphic/QelSurfaceBuffer.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class CSystemMenuWindow_ButtonListener : public QelSDK::ButtonListener {
public:
    static constexpr int kEntranceFrames = 10;
    static constexpr int kSlideFrom = 18;

    CSystemMenuWindow_ButtonListener(const QelSDK::RECT& normal, const QelSDK::RECT& focused,
                                     const QelSDK::RECT& hit);

    void SetPictures(const QelSDK::RECT& normal, const QelSDK::RECT& focused) {
        normal_ = normal;
        focused_ = focused;
    }
    // The entrance from the start, after `delay` frames.
    void Restart(int delay);

    bool HitTest(QelSDK::GUIPOINT point) override;
    void OnEnable(bool, bool) override {}
    void Update() override;
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) override;
    void OnFocus(bool focused) override { isFocused_ = focused; }

    int GetSlide() const { return slide_.GetValue(); }
    unsigned char GetAlpha() const { return alpha_.GetValue(); }

private:
    QelSDK::CTextuerImage picture_;
    QelSDK::RECT normal_, focused_, hit_;
    bool isFocused_ = false;
    QelSDK::CLinearValue<int> slide_{kSlideFrom, 0, kEntranceFrames, 0};
    QelSDK::CLinearValue<unsigned char> alpha_{0, 255, kEntranceFrames, 0};
    int delay_ = 0;
};
