// Effect 059.
#include "CLayerDrawEffect059.h"

#include <cstdio>

#include "LayerEffectKeys.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

using namespace QelSDK;

namespace {

// Stacks up to five layers about one point (x_, y_): back picture, ring, second back picture, the
// same ring again, then the mask. Init chooses the mask and starts three independent cycles, for
// turn, size and opacity. Update alone advances them, so both rings of one Draw have the same
// angle, size and opacity. A picture that is not loaded drops out without stopping the other
// layers.
constexpr const char* kMasks[4] = {
    "adv\\effect\\059\\mask_day.png",
    "adv\\effect\\059\\mask_night.png",
    "adv\\effect\\059\\mask_night2.png",
    "adv\\effect\\059\\mask_dragon.png",
};

}  // namespace

int CLayerDrawEffect059::Init(int kind, int x, int y) {
    background_.Load("adv\\effect\\059\\back01.png");
    background2_.Load("adv\\effect\\059\\back02.png");
    gradient_.Load("adv\\effect\\059\\ring.png");
    if (kind >= 0 && kind <= 3)
        mask_.Load(kMasks[kind]);
    else
        AssertReport(QEL_HERE, true, SJIS("作成できない番号です Effect 59 %d"), kind);
    // One full turn in 1080 frames, a third of a degree per frame. The end angle equals the start
    // angle, so the wrap to 0 in Update does not show.
    turn_ = {0.0f, 6.2831855f, 1080, 0};
    cycles_ = 0;
    // Each key is a value and the frames taken to reach it from the key before. Size runs 6, 8, 6
    // in 600 frames and opacity 153, 204, 153 in 154; the first and last values match, so the
    // loops have no jump.
    LayerEffect::SetKeys(size_, {{6.0f, 0}, {8.0f, 300}, {6.0f, 300}});
    LayerEffect::SetKeys(alpha_, {{153, 0}, {204, 77}, {153, 77}});
    kind_ = kind;
    x_ = static_cast<float>(x);
    y_ = static_cast<float>(y);
    return 0;
}

void CLayerDrawEffect059::Update() {
    LayerEffect::StepLooping(size_);
    LayerEffect::StepLooping(alpha_);
    if (++turn_.elapsed >= turn_.frames) {
        turn_.elapsed = 0;
        LayerEffect::CountFrame(cycles_);
    }
}

void CLayerDrawEffect059::DrawBackground(CRenderDevice& device, const CTextuerImage& picture) {
    if (!picture.IsLoaded()) return;
    // The origin is the middle of the 320 x 371 cell, so it covers 640 x 742 pixels centred on
    // (x_, y_). For kind 2 the negative height scale flips it about that centre, without moving
    // it.
    device.DrawTexture3DScale({x_, y_, 0}, picture, RECT{0, 0, 320, 371},
                              {2.0f, kind_ == 2 ? -2.0f : 2.0f}, {160, 185, 0}, 255);
}

void CLayerDrawEffect059::DrawRing(CRenderDevice& device) {
    const std::shared_ptr<IVideoCardDriver>& driver = device.GetDriver();
    // This return comes before the blend mode changes, so a skipped ring leaves the mode as it
    // was.
    if (!driver || !gradient_.IsLoaded() || !gradient_.HasTextuerBuffer()) return;
    const VIEWPORT vp = device.GetViewport();
    const float size = size_.GetValue();
    device.SetBlendMode(1);
    // Each matrix multiplied acts on a vertex before the ones already set:
    // turned about X, then about Z, then scaled, then moved.
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, static_cast<float>(vp.left) + x_ - 0.5f,
                          static_cast<float>(vp.top) + y_ + 0.5f, 0);
    driver->SetWorldMatrix(0, &m);
    // Half the scale in height makes the ring an ellipse: at size 6 the 256-pixel quad becomes
    // 1536 wide and 768 high, before the tilt shortens it further. The zero Z scale flattens the
    // depth that the tilt gave the corners.
    D3DXMatrixScaling(&m, size, size / 2, 0);
    driver->MultiplyWorldMatrix(0, &m);
    D3DXMatrixRotationZ(&m, turn_.GetValue());
    driver->MultiplyWorldMatrix(0, &m);
    D3DXMatrixRotationX(&m, -0.5235988f);
    driver->MultiplyWorldMatrix(0, &m);
    const COLOR32 c = COLOR32::White(alpha_.GetValue());
    device.DrawTextureQuad(gradient_.GetTextuerBuffer().get(), RECT{0, 0, 256, 256},
                           {128, 128, 0}, c, c, c, c);
    // Back to mode 0, because the second background and the mask are drawn after a ring and set no
    // mode themselves.
    device.SetBlendMode(0);
}

void CLayerDrawEffect059::Draw(CRenderDevice& device) {
    DrawBackground(device, background_);
    DrawRing(device);
    DrawBackground(device, background2_);
    DrawRing(device);
    if (mask_.IsLoaded())
        device.DrawTexture3D({x_, y_, 0}, mask_, RECT{0, 0, 800, 742}, {400, 371, 0}, 255);
}
