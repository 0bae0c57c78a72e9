// Effect 057.
#include "CLayerDrawEffect057.h"

#include "LayerEffectKeys.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

using namespace QelSDK;

namespace {

constexpr float kDegree = 0.017453292f;

// Each pillar's place and its turns (degrees) about x, y and z.
struct Pillar {
    float x, y, z, ax, ay, az;
};
constexpr Pillar kTable[CLayerDrawEffect057::kPillars] = {
    {505, 1240, -83, 103, 1, -33}, {454, 1227, -274, 82, 0, -33}, {449, 1039, -217, 85, 0, -25},
    {483, 942, -416, 87, 0, -12},  {283, 934, -439, 73, -2, 2},   {414, 822, -163, 96, 0, -13},
    {226, 777, -136, 83, 9, 17},   {106, 712, -347, 72, 0, 32},   {231, 611, -317, 88, -16, 2},
    {118, 572, -162, 99, 0, 25},   {187, 340, -359, 72, 0, 24}};

}  // namespace

void CLayerDrawEffect057::Init() {
    texture_.Load("adv\\effect\\057\\Parts01.png");
    for (int i = 0; i < kPillars; ++i) {
        const bool fromLeft = i == 4 || i >= 6;
        slides_[i] = {fromLeft ? -30.0f : 30.0f, 0.0f, 45, 0};
    }
    drop_ = {0.0f, -1500.0f, 30, 0};
    phase_ = 0;
}

void CLayerDrawEffect057::Update() {
    switch (phase_) {
        case 0: {
            bool allOut = true;
            for (CLinearValue<float>& s : slides_) {
                allOut = allOut && !LayerEffect::Running(s);
                ++s.elapsed;  // phase 0 lasts 46 updates: no overflow
            }
            if (allOut) phase_ = 1;
            break;
        }
        case 1:
            phase_ = 2;
            break;
        default:
            // The drop stays at its target; the count stops short of overflowing.
            LayerEffect::CountFrame(drop_.elapsed);
            break;
    }
}

void CLayerDrawEffect057::Draw(CRenderDevice& device) {
    const std::shared_ptr<IVideoCardDriver>& d = device.GetDriver();
    if (!d || !texture_.IsLoaded() || !texture_.HasTextuerBuffer()) return;
    ITextuerBuffer* texture = texture_.GetTextuerBuffer().get();
    const COLOR32 white = COLOR32::White(255);
    const float drop = drop_.GetValue();
    d->SetZWriteEnable(true);
    for (int i = 0; i < kPillars; ++i) {
        const Pillar& p = kTable[i];
        // Each matrix multiplied in acts on the vertices before the ones
        // already there: the pillar is placed, turned about y, z and x,
        // then moved by its slide.
        D3DXMATRIX m;
        D3DXMatrixTranslation(&m, slides_[i].GetValue() - 0.5f, 0.5f, 0.0f);
        d->SetWorldMatrix(0, &m);
        D3DXMatrixRotationX(&m, p.ax * kDegree);
        d->MultiplyWorldMatrix(0, &m);
        D3DXMatrixRotationZ(&m, p.az * kDegree);
        d->MultiplyWorldMatrix(0, &m);
        D3DXMatrixRotationY(&m, p.ay * kDegree);
        d->MultiplyWorldMatrix(0, &m);
        D3DXMatrixTranslation(&m, p.x, p.y + drop, p.z);
        d->MultiplyWorldMatrix(0, &m);
        device.DrawTextureQuad(texture, RECT{0, 0, 50, 255}, {25, 0, 0}, white, white, white,
                               white);
    }
    d->SetZWriteEnable(false);
}
