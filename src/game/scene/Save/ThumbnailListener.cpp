/*
 * Keeps what one thumbnail shows and draws it in layers: picture or empty frame, focus veil,
 * selection frame, protect mark. The setters only record state; Draw decides from it each time, so
 * a picture that failed to load falls back to the empty frame.
 */
#include "scene/Save/ThumbnailListener.h"

#include "QelSDK/Graphic/QelRenderDevice.h"

namespace {
constexpr QelSDK::RECT kEmptyFrame{416, 88, 501, 151};
// 101 by 79, which is 8 pixels more on each side than the 85 by 63 empty frame; hence the offset
// of -8 when drawn.
constexpr QelSDK::RECT kCheckedFrame{408, 160, 509, 239};
constexpr QelSDK::RECT kProtectMark{413, 5, 504, 74};
constexpr QelSDK::RECT kCells[ThumbnailListener::kCellCount] = {
    {0, 0, 85, 64},   {0, 70, 85, 134},   {0, 140, 85, 204},
    {90, 0, 175, 64}, {90, 70, 175, 134}, {90, 140, 175, 204},
};
}  // namespace

void ThumbnailListener::SetOwnPicture(const std::string& path) {
    // Released first: the picture cache would otherwise hand back the
    // picture the file held before.
    picture_.Release();
    picture_.Load(path);
    // Set even if the load failed: it records that the slot is used, and Draw tests the picture
    // itself.
    hasPicture_ = true;
    thumbnailNo_ = -1;
}

// Any n is accepted and kept; Draw checks the range before it indexes kCells.
void ThumbnailListener::SetCell(const QelSDK::CTextuerImage& scenarioThumbs, int n) {
    picture_ = scenarioThumbs;
    hasPicture_ = true;
    thumbnailNo_ = n;
}

void ThumbnailListener::Clear() {
    picture_.Release();
    hasPicture_ = false;
    thumbnailNo_ = -1;
    mark_ = 0;
}

bool ThumbnailListener::HitTest(QelSDK::GUIPOINT p, bool) {
    // The right and bottom edges are outside: x runs from 0 to 83, y from 0 to 62.
    return 0 <= p.x && p.x < kWidth && 0 <= p.y && p.y < kHeight;
}

void ThumbnailListener::Draw(QelSDK::GUIPOINT position, QelSDK::CRenderDevice* device,
                             bool checked) {
    if (!device) return;
    const std::uint8_t alpha = enabled_ ? 255 : 128;
    const float x = static_cast<float>(position.x), y = static_cast<float>(position.y);
    const QelSDK::D3DXVECTOR2 none{0, 0};
    // A used slot whose picture is missing, or whose number has no cell,
    // shows the empty frame.
    const bool own = hasPicture_ && thumbnailNo_ == -1 && picture_.IsLoaded();
    const bool cell =
        hasPicture_ && thumbnailNo_ >= 0 && thumbnailNo_ < kCellCount && picture_.IsLoaded();
    if (own) {
        device->DrawTexture({x, y}, picture_, QelSDK::RECT{0, 0, kWidth, kHeight}, none, alpha);
    } else if (cell) {
        device->DrawTexture({x, y}, picture_, kCells[thumbnailNo_], none, alpha);
    } else if (parts_.IsLoaded()) {
        device->DrawTexture({x, y}, parts_, kEmptyFrame, none, alpha);
    }
    if (focused_) {
        const QelSDK::COLOR32 veil{255, 255, 255, 128};
        device->DrawRect({x, y}, {85, 63}, veil, veil, veil, veil);
    }
    // The selection frame and the mark both come from parts_, so nothing is left to draw without
    // it.
    if (!parts_.IsLoaded()) return;
    if (checked) device->DrawTexture({x - 8, y - 8}, parts_, kCheckedFrame, none, alpha);
    if (mark_ == 1) device->DrawTexture({x - 3, y - 3}, parts_, kProtectMark, none, alpha);
}
