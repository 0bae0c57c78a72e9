/*
 * Animates and draws one title button. Update first uses up the delay and then steps offset and
 * alpha together, once per call; Draw applies both to the rectangle chosen by the focus flag.
 */
#include "scene/Tittle/TittleButtonListener.h"

#include "QelSDK/Graphic/QelRenderDevice.h"

TittleButtonListener::TittleButtonListener(const QelSDK::RECT& normal,
                                           const QelSDK::RECT& focused, bool narrow, int delay)
    : normal_(normal), focusedRect_(focused), narrow_(narrow), delay_(delay) {
    picture_.Load(kPartsFile);
}

bool TittleButtonListener::HitTest(QelSDK::GUIPOINT p) {
    // All bounds are exclusive: x 15 to 199 hits, or 15 to 114 when narrow, and y 10 to 39. The
    // slide offset plays no part.
    return 14 < p.x && p.x < (narrow_ ? 115 : 200) && 9 < p.y && p.y < 40;
}

void TittleButtonListener::Update() {
    // With a delay of 4 the first four updates only count down and the fifth makes the first step.
    if (delay_ > 0) {
        --delay_;
        return;
    }
    offset_.Step();
    alpha_.Step();
}

void TittleButtonListener::Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) {
    if (!device || !picture_.IsLoaded()) return;
    const QelSDK::D3DXVECTOR2 at{static_cast<float>(position.x + offset_.GetValue()),
                                 static_cast<float>(position.y)};
    device->DrawTexture(at, picture_, focused_ ? focusedRect_ : normal_,
                        QelSDK::D3DXVECTOR2{0, 0}, alpha_.GetValue());
}
