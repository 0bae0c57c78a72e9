/*
 * Hit-tests and draws one prompt button, choosing the cell by focus in both.
 */
#include "scene/SaveCheck/SaveCheck_ButtonListener.h"

#include "QelSDK/Graphic/QelRenderDevice.h"

bool SaveCheck_ButtonListener::HitTest(QelSDK::GUIPOINT p) {
    // The point is relative to the button, so only the cell's size counts: {256, 0, 336, 32}
    // accepts x 0 to 79 and y 0 to 31.
    const QelSDK::RECT& shown = focused_ ? focusedRect_ : normal_;
    return 0 <= p.x && p.x < shown.right - shown.left && 0 <= p.y && p.y < shown.bottom - shown.top;
}

void SaveCheck_ButtonListener::Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) {
    if (!device || !parts_.IsLoaded()) return;
    const QelSDK::D3DXVECTOR2 at{static_cast<float>(position.x), static_cast<float>(position.y)};
    device->DrawTexture(at, parts_, focused_ ? focusedRect_ : normal_, QelSDK::D3DXVECTOR2{0, 0},
                        255);
}
