/*
 * Draws the slider's knob from one of two picture cells, picked by the focus flag, and answers hit
 * tests for the knob and the bar.
 */
#include "scene/adv/BackLog_SliderListener.h"

#include "QelSDK/Graphic/QelRenderDevice.h"

BackLog_SliderListener::BackLog_SliderListener() { picture_.Load("system\\adv\\parts01.png"); }

bool BackLog_SliderListener::HitTestKnob(QelSDK::GUIPOINT p) {
    // Both limits are excluded, so whole x from 8 to 26 and y from 5 to 26 hit.
    return 7 < p.x && p.x < 27 && 4 < p.y && p.y < 27;
}

bool BackLog_SliderListener::HitTestBar(QelSDK::GUIPOINT p) {
    return 7 < p.x && p.x < 27 && 4 < p.y && p.y < 430;
}

void BackLog_SliderListener::Draw(QelSDK::GUIPOINT, QelSDK::GUIPOINT knob,
                                  QelSDK::CRenderDevice* device, int) {
    if (!device || !picture_.IsLoaded()) return;
    const QelSDK::RECT cell =
        focused_ ? QelSDK::RECT{480, 192, 512, 224} : QelSDK::RECT{480, 224, 512, 256};
    device->DrawTexture(QelSDK::D3DXVECTOR2{static_cast<float>(knob.x), static_cast<float>(knob.y)},
                        picture_, cell, QelSDK::D3DXVECTOR2{0, 16}, 255);
}
