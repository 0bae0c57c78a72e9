/*
 * Draws the settings controls and tests points against their areas. Each listener picks a cell
 * from its focus or checked state and passes it to Cell with its current alpha. Font rows differ:
 * they draw text with their own font over a plain rectangle. The picture is held by pointer, so it
 * must outlive the listeners.
 */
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

// Half-open on both axes: with a width of 145, x 144 is inside and x 145 is not.
bool Inside(const RECT& area, GUIPOINT p) {
    return p.x >= area.left && p.x < area.right && p.y >= area.top && p.y < area.bottom;
}

}  // namespace ConfigDraw

void ConfigButtonListener::Draw(GUIPOINT position, QelSDK::CRenderDevice* device) {
    ConfigDraw::Cell(device, parts_, position.x, position.y, focused_ ? focusedCell_ : normal_, 0,
                     0, alpha_);
}

void ConfigCheckListener::Draw(GUIPOINT position, QelSDK::CRenderDevice* device, bool checked) {
    // Checked wins over focused, so a checked control looks the same with or without focus.
    const RECT& cell = checked ? checked_ : focused_ ? focusedCell_ : normal_;
    ConfigDraw::Cell(device, parts_, position.x, position.y, cell, 0, 0, alpha_);
}

bool ConfigFontCheckListener::HitTest(GUIPOINT p, bool) {
    return ConfigDraw::Inside(RECT{0, 0, kWidth, kHeight}, p);
}

void ConfigFontCheckListener::Draw(GUIPOINT position, QelSDK::CRenderDevice* device, bool checked) {
    if (!device) return;
    // The mark is drawn before the text so that the name stays on top, and it still shows when the
    // row has no font.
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

void ConfigSliderListener::Draw(GUIPOINT position, GUIPOINT knob, QelSDK::CRenderDevice* device,
                                int) {
    const RECT& bar = look_.bar;
    // The font scroll's look has an all-zero bar and skips this draw.
    if (bar.right > bar.left && bar.bottom > bar.top)
        ConfigDraw::Cell(device, parts_, position.x, position.y, bar, 0, 0, alpha_);
    // The origins keep both knobs centred across the same point: the sound knob is 10 wide with
    // origin 5, its focused cell 22 wide with origin 11.
    if (focused_)
        ConfigDraw::Cell(device, parts_, knob.x, knob.y, look_.focusedKnob, look_.focusedOriginX,
                         look_.focusedOriginY, alpha_);
    else
        ConfigDraw::Cell(device, parts_, knob.x, knob.y, look_.knob, look_.knobOriginX,
                         look_.knobOriginY, alpha_);
}
