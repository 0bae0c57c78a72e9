/*
 * Draws the back button from one of two picture rectangles, chosen by the focus flag that the GUI
 * callbacks set, and tells the manager which points count as a hit.
 */
#include "scene/Stamp/Stamp_ButtonListener.h"

#include "QelSDK/Graphic/QelRenderDevice.h"

Stamp_ButtonListener::Stamp_ButtonListener() { picture_.Load(kPartsFile); }

bool Stamp_ButtonListener::HitTest(QelSDK::GUIPOINT p) {
    // The upper bounds are exclusive: x 131 hits and 132 does not, within a picture of 140 by 40.
    return 11 <= p.x && p.x < 132 && 7 <= p.y && p.y < 34;
}

void Stamp_ButtonListener::Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) {
    if (!device || !picture_.IsLoaded()) return;
    const QelSDK::RECT normal{360, 40, 500, 80};
    const QelSDK::RECT focused{360, 0, 500, 40};
    device->DrawTexture(QelSDK::D3DXVECTOR2{static_cast<float>(position.x),
                                            static_cast<float>(position.y)},
                        picture_, focused_ ? focused : normal, QelSDK::D3DXVECTOR2{0, 0}, 255);
}
