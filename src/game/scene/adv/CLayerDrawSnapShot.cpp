/*
 * Shows a 640 x 480 render texture as a layer by handing it to the static draw methods of the BG
 * drawer. The texture is shared with whoever passed it to SetUp, so a later change to its content
 * shows in this layer too.
 */
#include "scene/adv/CLayerDrawSnapShot.h"

#include "scene/adv/CLayerDrawBG.h"

using namespace QelSDK;

namespace {
// The size of the part that is shown; the texture itself may be larger.
constexpr int kWidth = 640, kHeight = 480;
// Widens the plain draw so that no one-pixel seam shows on drivers whose
// sampling is off by a fraction.
constexpr float kShiftFix = 0.0005f;
}  // namespace

int CLayerDrawSnapShot::SetUp(const std::shared_ptr<CTextuerTemporary>& textuer, bool shiftFix) {
    textuer_ = textuer;
    shiftFix_ = shiftFix;
    return 0;
}

bool CLayerDrawSnapShot::Draw(const ERASEFADE& fade, const LAYERDRAWSTATE& state,
                              CRenderDevice& device, int) {
    if (!textuer_ || !textuer_->HasTextuerBuffer()) return false;
    if (fade.kind == ERASEFADE::kNone || fade.kind == ERASEFADE::kAlpha) {
        // The layer colour tints this route only; the mask and wipe routes draw in white.
        const std::uint32_t color =
            (state.color & 0x00FFFFFFu) | std::uint32_t{FadedAlpha(fade, state)} << 24;
        // At scale 1 the fix adds 640 x 0.0005 = 0.32 pixel to the width.
        CLayerDrawBG::DrawPlain(state, device, *textuer_, kWidth, kHeight, color,
                                shiftFix_ ? kShiftFix : 0.0f);
    } else if (fade.kind == ERASEFADE::kMask) {
        MASKFADESTATE m;
        fade.GetMaskFade(m);
        CLayerDrawBG::DrawMasked(state, device, *textuer_, kWidth, kHeight, *m.mask, m.secondPhase,
                                 0x00FFFFFFu | std::uint32_t{m.threshold} << 24);
    } else if (fade.IsWipe()) {
        CLayerDrawBG::DrawWipe(fade, state, device, *textuer_, kWidth, kHeight);
    }
    return false;
}
