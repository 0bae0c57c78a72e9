/*
 * Draws the music room's buttons and rows from cells of one parts picture and decides which points
 * hit them. The focus flag is set by OnFocus, cleared by OnEnable, and read when Draw picks a
 * cell; the checked state is passed in by the caller.
 */
#include "scene/BGM/BGM_ButtonListener.h"

#include "QelSDK/Graphic/QelRenderDevice.h"
#include "scene/BGM/CSceneBGMImpl.h"

namespace {

QelSDK::D3DXVECTOR2 At(QelSDK::GUIPOINT p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

bool InRound(QelSDK::GUIPOINT p) {
    // (20, 20) is the middle of the 40 by 40 button images. Squared distances are compared with 18
    // x 18 = 324, so (37, 20) hits with 289 and (38, 20) just misses.
    const int dx = p.x - 20, dy = p.y - 20;
    return dx * dx + dy * dy < 324;
}

void DrawCell(QelSDK::CRenderDevice* device, QelSDK::GUIPOINT at,
              const QelSDK::CTextuerImage& picture, const QelSDK::RECT& cell) {
    // With no device or no loaded picture nothing is drawn; hit tests do not depend on either.
    if (device && picture.IsLoaded())
        device->DrawTexture(At(at), picture, cell, QelSDK::D3DXVECTOR2{0, 0}, 255);
}

}  // namespace

BGM_RectButtonListener::BGM_RectButtonListener(const QelSDK::RECT& image,
                                               const QelSDK::RECT& focusedImage,
                                               const QelSDK::RECT& hit)
    : image_(image), focusedImage_(focusedImage), hit_(hit) {
    picture_.Load(CSceneBGMImpl::kPartsFile);
}

bool BGM_RectButtonListener::HitTest(QelSDK::GUIPOINT p) {
    return hit_.left <= p.x && p.x < hit_.right && hit_.top <= p.y && p.y < hit_.bottom;
}

void BGM_RectButtonListener::Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device) {
    DrawCell(device, position, picture_, focused_ ? focusedImage_ : image_);
}

// The 40 by 40 rectangle only fills the base class's hit area; the round HitTest below replaces
// the test that would use it.
BGM_MaruButtonListener::BGM_MaruButtonListener(const QelSDK::RECT& image,
                                               const QelSDK::RECT& focusedImage)
    : BGM_RectButtonListener(image, focusedImage, QelSDK::RECT{0, 0, 40, 40}) {}

bool BGM_MaruButtonListener::HitTest(QelSDK::GUIPOINT p) { return InRound(p); }

BGM_PlayCheckListener::BGM_PlayCheckListener(const QelSDK::RECT& image,
                                             const QelSDK::RECT& focusedImage)
    : image_(image), focusedImage_(focusedImage) {
    picture_.Load(CSceneBGMImpl::kPartsFile);
}

bool BGM_PlayCheckListener::HitTest(QelSDK::GUIPOINT p, bool) { return InRound(p); }

void BGM_PlayCheckListener::Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device,
                                 bool checked) {
    // The condition groups as (checked || focused_), so either state alone selects the focused
    // image.
    DrawCell(device, position, picture_, checked || focused_ ? focusedImage_ : image_);
}

BGM_TrackCheckListener::BGM_TrackCheckListener(const QelSDK::RECT& title) : title_(title) {
    picture_.Load(CSceneBGMImpl::kPartsFile);
}

bool BGM_TrackCheckListener::HitTest(QelSDK::GUIPOINT p, bool) {
    // The hit area is 250 wide while the bars are 265, so the last 15 pixels of a bar do not
    // react.
    return 0 <= p.x && p.x < 250 && 0 <= p.y && p.y < 20;
}

void BGM_TrackCheckListener::Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device,
                                  bool checked) {
    // Checked is tested first, so a row that is both checked and focused shows the selection bar.
    if (checked)
        DrawCell(device, position, picture_, QelSDK::RECT{180, 340, 445, 360});
    else if (focused_)
        DrawCell(device, position, picture_, QelSDK::RECT{180, 320, 445, 340});
    // The title comes last so that it lies on top of the bar.
    DrawCell(device, position, picture_, title_);
}
