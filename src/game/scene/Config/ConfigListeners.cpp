#include "scene/Config/ConfigListeners.h"

#include "QelSDK/Graphic/QelRenderDevice.h"

using QelSDK::GUIPOINT;
using QelSDK::RECT;

namespace ConfigDraw {

void Cell(QelSDK::CRenderDevice* device, const QelSDK::CTextuerImage* parts, int x, int y,
          const RECT& cell, int originX, int originY, std::uint8_t alpha) {
    if (!device || !parts || !parts->IsLoaded()) return;
    device->DrawTexture(
        QelSDK::D3DXVECTOR2{static_cast<float>(x), static_cast<float>(y)}, *parts, cell,
        QelSDK::D3DXVECTOR2{static_cast<float>(originX), static_cast<float>(originY)}, alpha);
}

bool Inside(const RECT& area, GUIPOINT p) {
    return p.x >= area.left && p.x < area.right && p.y >= area.top && p.y < area.bottom;
}

}  // namespace ConfigDraw

void ConfigButtonListener::Draw(GUIPOINT position, QelSDK::CRenderDevice* device) {
    ConfigDraw::Cell(device, parts_, position.x, position.y, focused_ ? focusedCell_ : normal_, 0,
                     0, alpha_);
}

void ConfigCheckListener::Draw(GUIPOINT position, QelSDK::CRenderDevice* device, bool checked) {
    const RECT& cell = checked ? checked_ : focused_ ? focusedCell_ : normal_;
    ConfigDraw::Cell(device, parts_, position.x, position.y, cell, 0, 0, alpha_);
}

bool ConfigFontCheckListener::HitTest(GUIPOINT p, bool) {
    return ConfigDraw::Inside(RECT{0, 0, kWidth, kHeight}, p);
}

void ConfigFontCheckListener::Draw(GUIPOINT position, QelSDK::CRenderDevice* device, bool checked) {
    if (!device) return;
    if (checked) {
        const QelSDK::COLOR32 mark(173, 43, 236, 128);
        device->DrawRect(
            QelSDK::D3DXVECTOR2{static_cast<float>(position.x - 3), static_cast<float>(position.y)},
            QelSDK::D3DXVECTOR2{197, 18}, mark, mark, mark, mark);
    }
    if (!font_) return;
    const QelSDK::COLOR32 colour =
        focused_ ? QelSDK::COLOR32(0, 255, 255, 255) : QelSDK::COLOR32(255, 255, 255, 255);
    device->DrawText(
        QelSDK::D3DXVECTOR2{static_cast<float>(position.x), static_cast<float>(position.y)}, font_,
        colour, name_, -1, 0);
}

bool ConfigSoundSliderListener::HitTestBar(GUIPOINT p) {
    return ConfigDraw::Inside(RECT{0, 0, 177, 17}, p);
}

bool ConfigSoundSliderListener::HitTestKnob(GUIPOINT p) {
    return ConfigDraw::Inside(RECT{-5, 0, 5, 14}, p);
}

void ConfigSoundSliderListener::Draw(GUIPOINT position, GUIPOINT knob,
                                     QelSDK::CRenderDevice* device, int) {
    ConfigDraw::Cell(device, parts_, position.x, position.y, RECT{230, 41, 407, 58}, 0, 0, alpha_);
    if (focused_)
        ConfigDraw::Cell(device, parts_, knob.x, knob.y, RECT{454, 65, 476, 94}, 11, 7, alpha_);
    else
        ConfigDraw::Cell(device, parts_, knob.x, knob.y, RECT{140, 72, 150, 87}, 5, 0, alpha_);
}

bool ConfigPage2SliderListener::HitTestBar(GUIPOINT p) {
    return ConfigDraw::Inside(RECT{0, 0, 198, 21}, p);
}

bool ConfigPage2SliderListener::HitTestKnob(GUIPOINT p) {
    return ConfigDraw::Inside(RECT{0, 0, 10, 21}, p);
}

void ConfigPage2SliderListener::Draw(GUIPOINT position, GUIPOINT knob,
                                     QelSDK::CRenderDevice* device, int) {
    ConfigDraw::Cell(device, parts_, position.x, position.y, RECT{200, 69, 398, 90}, 0, 0, 255);
    if (focused_)
        ConfigDraw::Cell(device, parts_, knob.x, knob.y, RECT{490, 69, 503, 90}, 1, 0, 255);
    else
        ConfigDraw::Cell(device, parts_, knob.x, knob.y, RECT{171, 69, 181, 90}, 0, 0, 255);
}

bool ConfigFontSelectSliderListener::HitTestBar(GUIPOINT p) {
    return ConfigDraw::Inside(RECT{0, 0, 14, 180}, p);
}

bool ConfigFontSelectSliderListener::HitTestKnob(GUIPOINT p) {
    return ConfigDraw::Inside(RECT{0, 0, 16, 16}, p);
}

void ConfigFontSelectSliderListener::Draw(GUIPOINT, GUIPOINT knob, QelSDK::CRenderDevice* device,
                                          int) {
    ConfigDraw::Cell(device, parts_, knob.x, knob.y,
                     focused_ ? RECT{424, 9, 440, 25} : RECT{424, 41, 440, 56}, 0, 0, 255);
}
