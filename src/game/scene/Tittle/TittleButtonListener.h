#pragma once
// One title button: a normal and a focused rectangle of the title's parts
// picture. It waits its delay, then slides 18 pixels to the right into
// place while fading in over 10 frames. It answers the pointer inside its
// lettering only (narrow for the back button).

#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Graphic/QelSurfaceBuffer.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class TittleButtonListener : public QelSDK::ButtonListener {
public:
    static constexpr const char* kPartsFile = "system\\tittle\\parts01.png";
    static constexpr int kSlideFrames = 10;
    static constexpr int kSlideFrom = -18;

    TittleButtonListener(const QelSDK::RECT& normal, const QelSDK::RECT& focused, bool narrow,
                         int delay);

    bool HitTest(QelSDK::GUIPOINT point) override;
    void OnEnable(bool, bool) override {}
    void Update() override;
    void Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) override;
    void OnFocus(bool focused) override { focused_ = focused; }

    int GetOffset() const { return offset_.GetValue(); }
    unsigned char GetAlpha() const { return alpha_.GetValue(); }

private:
    QelSDK::CTextuerImage picture_;
    bool focused_ = false;
    QelSDK::RECT normal_, focusedRect_;
    bool narrow_;
    QelSDK::CLinearValue<int> offset_{kSlideFrom, 0, kSlideFrames, 0};
    QelSDK::CLinearValue<unsigned char> alpha_{0, 255, kSlideFrames, 0};
    int delay_;
};
