/*
 * Draws one confirmation button from its own copy of the panel picture, choosing the cell by
 * focus, and tests points against a rectangle relative to the button.
 */
#include "scene/GameEnd/GameEnd_ButtonListener.h"

#include "QelSDK/Graphic/QelRenderDevice.h"

GameEnd_ButtonListener::GameEnd_ButtonListener(const QelSDK::RECT& normal,
                                               const QelSDK::RECT& focused,
                                               const QelSDK::RECT& hit)
    : normal_(normal), focused_rect_(focused), hit_(hit) {
    picture_.Load(kPanelFile);
}

bool GameEnd_ButtonListener::HitTest(QelSDK::GUIPOINT p) {
    // Left and top are included, right and bottom excluded: with a hit area from 16 to 76, x 16
    // hits and x 76 misses.
    return hit_.left <= p.x && p.x < hit_.right && hit_.top <= p.y && p.y < hit_.bottom;
}

void GameEnd_ButtonListener::Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) {
    if (!device || !picture_.IsLoaded()) return;
    const QelSDK::D3DXVECTOR2 at{static_cast<float>(position.x), static_cast<float>(position.y)};
    device->DrawTexture(at, picture_, focused_ ? focused_rect_ : normal_,
                        QelSDK::D3DXVECTOR2{0, 0}, 255);
}
