/*
 * Draws one picture straight at screen coordinates through the device's rotating texture draw,
 * without building a world matrix. Load or ReadParams supplies the picture, and Draw combines the
 * layer's position, scale, rotation and offset with the faded alpha.
 */
#include "scene/adv/CLayerDrawBG2.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"

using namespace QelSDK;

int CLayerDrawBG2::Load(const std::string& path) {
    if (picture_.Load(path) != 0) return 1;
    AssertReport(QEL_HERE, picture_.GetWidth() > 1024 || picture_.GetHeight() > 1024,
                 SJIS("画像のおおきさが1024を超えてます %s"), path.c_str());
    return 0;
}

bool CLayerDrawBG2::Draw(const ERASEFADE& fade, const LAYERDRAWSTATE& state, CRenderDevice& device,
                         int) {
    // Tested before the picture, so a wipe or mask fade is reported on each draw even when nothing
    // is loaded, and the layer is not shown while it lasts.
    if (fade.kind != ERASEFADE::kNone && fade.kind != ERASEFADE::kAlpha) {
        AssertReport(QEL_HERE, true, SJIS("未サポート"));
        return false;
    }
    if (!picture_.IsLoaded()) return false;
    // Only the alpha is handed on; the layer colour does not tint this kind.
    device.DrawTextureRotate(D3DXVECTOR2{state.x, state.y}, picture_,
                             RECT{0, 0, picture_.GetWidth(), picture_.GetHeight()},
                             D3DXVECTOR2{state.scaleX, state.scaleY}, state.angle,
                             D3DXVECTOR3{state.axisX, state.axisY, state.axisZ},
                             D3DXVECTOR2{state.offsetX, state.offsetY}, FadedAlpha(fade, state));
    return false;
}

int CLayerDrawBG2::ReadParams(const CDataTag& tag, int first) {
    picture_.Load(TagString(tag, static_cast<unsigned>(first)));
    return 0;
}

int CLayerDrawBG2::WriteParams(CDataTag& tag) {
    tag.AddString(picture_.GetFileName());
    return 0;
}
