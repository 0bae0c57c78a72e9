/*
 * Brings one menu button in and draws it. Restart rewinds slide and fade together, Update first
 * uses up the delay and then steps both by one frame, and Draw places the picture by their current
 * values. Hit testing uses a rectangle of its own, which the slide doesn't move.
 */
#include "scene/adv/CSystemMenuWindow_ButtonListener.h"

#include "QelSDK/Graphic/QelRenderDevice.h"

CSystemMenuWindow_ButtonListener::CSystemMenuWindow_ButtonListener(const QelSDK::RECT& normal,
                                                                   const QelSDK::RECT& focused,
                                                                   const QelSDK::RECT& hit)
    : normal_(normal), focused_(focused), hit_(hit) {
    picture_.Load("system\\adv\\parts01.png");
}

void CSystemMenuWindow_ButtonListener::Restart(int delay) {
    slide_ = {kSlideFrom, 0, kEntranceFrames, 0};
    alpha_ = {0, 255, kEntranceFrames, 0};
    delay_ = delay;
}

bool CSystemMenuWindow_ButtonListener::HitTest(QelSDK::GUIPOINT p) {
    // Right and bottom are exclusive: left 10 and right 20 accept x from 10 to 19.
    return hit_.left <= p.x && p.x < hit_.right && hit_.top <= p.y && p.y < hit_.bottom;
}

void CSystemMenuWindow_ButtonListener::Update() {
    if (delay_ > 0) {
        --delay_;
        return;
    }
    slide_.Step();
    alpha_.Step();
}

void CSystemMenuWindow_ButtonListener::Draw(QelSDK::GUIPOINT position,
                                            QelSDK::CRenderDevice* device) {
    if (!device || !picture_.IsLoaded()) return;
    const QelSDK::D3DXVECTOR2 at{static_cast<float>(position.x + slide_.GetValue()),
                                 static_cast<float>(position.y)};
    device->DrawTexture(at, picture_, isFocused_ ? focused_ : normal_, QelSDK::D3DXVECTOR2{0, 0},
                        alpha_.GetValue());
}
