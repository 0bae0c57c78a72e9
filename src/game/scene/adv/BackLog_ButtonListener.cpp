/*
 * Draws a button from one of two rectangles of the parts picture, picked by the focus flag OnFocus
 * last stored, and tests points against a third rectangle.
 */
#include "scene/adv/BackLog_ButtonListener.h"

#include "QelSDK/Graphic/QelRenderDevice.h"

BackLog_ButtonListener::BackLog_ButtonListener(const QelSDK::RECT& normal,
                                               const QelSDK::RECT& focused, const QelSDK::RECT& hit)
    : normal_(normal), focusedRect_(focused), hit_(hit) {
    picture_.Load("system\\adv\\parts01.png");
}

bool BackLog_ButtonListener::HitTest(QelSDK::GUIPOINT p) {
    // Right and bottom edges are excluded: a hit rectangle {5, 0, 32, 25} takes x 5 to 31.
    return hit_.left <= p.x && p.x < hit_.right && hit_.top <= p.y && p.y < hit_.bottom;
}

void BackLog_ButtonListener::Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) {
    if (!device || !picture_.IsLoaded()) return;
    device->DrawTexture(
        QelSDK::D3DXVECTOR2{static_cast<float>(position.x), static_cast<float>(position.y)},
        picture_, focused_ ? focusedRect_ : normal_, QelSDK::D3DXVECTOR2{0, 0}, 255);
}
