/*
 * Draws a button from the two cells given at construction and tests points against its hit area.
 * The focus flag picks the cell and the enable flag picks the alpha, independently, so a disabled
 * button can still show its focused cell.
 */
#include "scene/Save/SaveButtonListener.h"

#include "QelSDK/Graphic/QelRenderDevice.h"

SaveButtonListener::SaveButtonListener(const QelSDK::CTextuerImage& parts,
                                       const QelSDK::RECT& normal, const QelSDK::RECT& focused,
                                       const QelSDK::RECT& hit)
    : parts_(parts), normal_(normal), focusedRect_(focused), hit_(hit) {}

bool SaveButtonListener::HitTest(QelSDK::GUIPOINT p) {
    // The right and bottom edges are outside the area.
    return hit_.left <= p.x && p.x < hit_.right && hit_.top <= p.y && p.y < hit_.bottom;
}

void SaveButtonListener::Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) {
    if (!device || !parts_.IsLoaded()) return;
    const QelSDK::D3DXVECTOR2 at{static_cast<float>(position.x), static_cast<float>(position.y)};
    device->DrawTexture(at, parts_, focused_ ? focusedRect_ : normal_, QelSDK::D3DXVECTOR2{0, 0},
                        enabled_ ? 255 : 128);
}
