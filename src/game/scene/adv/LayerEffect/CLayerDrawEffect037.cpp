// Effect 037.
#include "CLayerDrawEffect037.h"

#include "LayerEffectKeys.h"
#include "QelSDK/Auxiliary/QelDebug.h"

using namespace QelSDK;
using LayerEffect::SetKeys;

namespace {

// Draws three cells of one picture, later ones over earlier ones, with alpha tracks that start at
// staggered times. Index i ties kPanels[i] to tracks_[i], so both arrays must keep the same order
// and length.
struct Panel037 {
    RECT cell;
    D3DXVECTOR3 position;
};
const Panel037 kPanels[3] = {
    {{0, 0, 174, 240}, {174, 240, 0}},
    {{175, 0, 495, 240}, {320, 240, 0}},
    {{0, 250, 320, 490}, {320, 240, 0}},
};

}  // namespace

int CLayerDrawEffect037::Init(int set) {
    if (set == 0)
        picture_.Load("adv\\effect\\037\\parts01.png");
    else if (set == 1)
        picture_.Load("adv\\effect\\037\\parts11.png");
    else
        AssertReport(QEL_HERE, true, SJIS("想定されていない番号です Effect 37 %d"), set);
    SetKeys(tracks_[0], {{255, 4}, {255, 8}});
    SetKeys(tracks_[1], {{0, 2}, {255, 4}, {255, 4}});
    SetKeys(tracks_[2], {{0, 4}, {255, 4}, {255, 34}});
    return 0;
}

void CLayerDrawEffect037::Update() {
    for (CByteKeyTrack& t : tracks_) t.Step();
}

void CLayerDrawEffect037::Draw(CRenderDevice& device) {
    if (!picture_.IsLoaded()) return;
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t a = tracks_[i].GetValue();
        if (a == 0) continue;
        const RECT& c = kPanels[i].cell;
        // The origin is the centre of the cell, so position places the panel's middle. Panel 0 is
        // 174 x 240: origin 87, 120, doubled to 348 x 480 and centred at x = 174, it spans x = 0
        // to 348.
        const D3DXVECTOR3 origin{static_cast<float>((c.right - c.left) / 2),
                                 static_cast<float>((c.bottom - c.top) / 2), 0};
        device.DrawTexture3DScale(kPanels[i].position, picture_, c, {2, 2}, origin, a);
    }
}
