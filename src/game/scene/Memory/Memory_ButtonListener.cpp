/*
 * Gives the gallery's back button, thumbnails and tabs their hit areas and their looks. Each
 * listener loads its picture in its constructor, and its focus flag then chooses what Draw shows.
 * The hit tests compare against fixed bounds with no position added, so points must be relative to
 * the part's top left corner.
 */
#include "scene/Memory/Memory_ButtonListener.h"

#include "QelSDK/Graphic/QelRenderDevice.h"
#include "scene/Memory/CSceneMemoryImpl.h"

namespace {

QelSDK::D3DXVECTOR2 At(QelSDK::GUIPOINT p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// Left and top edges belong to an area, right and bottom ones do not.
bool Inside(QelSDK::GUIPOINT p, int left, int top, int right, int bottom) {
    // With bounds 0 and 50, x = 49 is inside and 50 is not, so two areas sharing an edge never
    // both take a point.
    return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
}

}  // namespace

Memory_ButtonListener::Memory_ButtonListener() { picture_.Load(CSceneMemoryImpl::kPartsFile); }

bool Memory_ButtonListener::HitTest(QelSDK::GUIPOINT p) { return Inside(p, 12, 12, 134, 42); }

void Memory_ButtonListener::Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) {
    if (!device || !picture_.IsLoaded()) return;
    const QelSDK::RECT normal{150, 425, 300, 475};
    const QelSDK::RECT focused{0, 425, 150, 475};
    device->DrawTexture(At(position), picture_, focused_ ? focused : normal,
                        QelSDK::D3DXVECTOR2{0, 0}, 255);
}

Memory_ThumbListener::Memory_ThumbListener(const std::string& sheet, const QelSDK::RECT& cell)
    : cell_(cell) {
    sheet_.Load(sheet);
}

bool Memory_ThumbListener::HitTest(QelSDK::GUIPOINT p) { return Inside(p, 3, 5, 95, 76); }

void Memory_ThumbListener::Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) {
    if (!device) return;
    if (sheet_.IsLoaded())
        device->DrawTexture(At(position), sheet_, cell_, QelSDK::D3DXVECTOR2{0, 0}, 255);
    // The veil is translucent and must come after the cell. It does not depend on the sheet, so
    // focus shows even when the sheet failed to load.
    if (!focused_) return;
    const QelSDK::COLOR32 veil{255, 255, 255, 128};
    device->DrawRect(
        QelSDK::D3DXVECTOR2{static_cast<float>(position.x + 4), static_cast<float>(position.y + 6)},
        QelSDK::D3DXVECTOR2{90, 68}, veil, veil, veil, veil);
}

Memory_TabListener::Memory_TabListener(int row) : row_(row) {
    picture_.Load(CSceneMemoryImpl::kPartsFile);
}

bool Memory_TabListener::HitTest(QelSDK::GUIPOINT p, bool) { return Inside(p, 0, 0, 50, 25); }

void Memory_TabListener::Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device,
                              bool checked) {
    if (!device || !picture_.IsLoaded()) return;
    // Checked wins over focused. A checked tab with row 100 takes (100, 100)-(150, 125).
    const int left = checked ? 100 : focused_ ? 0 : 50;
    device->DrawTexture(At(position), picture_, QelSDK::RECT{left, row_, left + 50, row_ + 25},
                        QelSDK::D3DXVECTOR2{0, 0}, 255);
}
