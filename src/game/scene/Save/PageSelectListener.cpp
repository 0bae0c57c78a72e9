/*
 * Tests and draws one page check, taking its cell from the page number and its state.
 */
#include "scene/Save/PageSelectListener.h"

#include "QelSDK/Graphic/QelRenderDevice.h"

bool PageSelectListener::HitTest(QelSDK::GUIPOINT p, bool) {
    // Squared distance from the cell's centre against 16 * 16; a point exactly 16 away is outside.
    const int dx = p.x - 20, dy = p.y - 20;
    return dx * dx + dy * dy < 256;
}

void PageSelectListener::Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device,
                              bool checked) {
    if (!device || !parts_.IsLoaded()) return;
    const int left = 40 * page_;
    // Checked wins over focused.
    const int top = checked ? 40 : focused_ ? 80 : 0;
    const QelSDK::RECT cell{left, top, left + 40, top + 40};
    const QelSDK::D3DXVECTOR2 at{static_cast<float>(position.x), static_cast<float>(position.y)};
    device->DrawTexture(at, parts_, cell, QelSDK::D3DXVECTOR2{0, 0}, 255);
}
