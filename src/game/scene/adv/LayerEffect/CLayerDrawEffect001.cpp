// Effect 001.
#include "CLayerDrawEffect001.h"

#include "LayerEffectTail.h"

using namespace QelSDK;

namespace {

// The ring shows on frames 12 to 17.
constexpr unsigned char kRingAlpha[24] = {0,   0,   0,   0,   0,   0,   0, 0, 0, 0, 0, 0,
                                          255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0};
// The flash starts a frame after the ring, on frame 13, peaks on 15 and 16 and ends with frame 20.
constexpr unsigned char kFlashAlpha[24] = {0,  0,  0,  0,  0,  0,  0,  0, 0, 0, 0, 0,
                                           0, 40, 56, 80, 80, 56, 56, 40, 40, 0, 0, 0};

}  // namespace

void CLayerDrawEffect001::Init(int side) {
    tail_.Load(LayerEffect::kTailPicture);
    ring_.Load(LayerEffect::kRingPicture);
    tailTimer_ = {0, 13, 28, 0};
    frame_ = 0;
    // Any value but 1 counts as 0, the side whose mist and ring lie at the left.
    side_ = side == 1 ? 1 : 0;
    MistParticleParams p{side_ == 0 ? 0.0f : 640.0f, -60.0f, 0.0f, 12.0f, 100, -1000, 1000, 0,
                         1000, 0, 1000, 50000, 60000, 10, 20};
    mist_.Init(p);
}

void CLayerDrawEffect001::Update() {
    ++tailTimer_.elapsed;
    ++frame_;
    // The mist moves from frame 7 but is drawn from frame 13, so it has had seven updates when it
    // first shows.
    if (frame_ > 6) mist_.Update();
}

void CLayerDrawEffect001::Draw(CRenderDevice& device) {
    const int n = frame_;
    device.SetBlendMode(1);
    // The strip is gone once 28 updates have passed.
    if (tailTimer_.elapsed < tailTimer_.frames) {
        const D3DXVECTOR3 nearPoint = side_ == 0 ? D3DXVECTOR3{640, 470, 0} : D3DXVECTOR3{0, 470, 0};
        const D3DXVECTOR3 farPoint =
            side_ == 0 ? D3DXVECTOR3{315.1f, 237.7f, -412.45f} : D3DXVECTOR3{320.5f, 237.9f, -412.45f};
        LayerEffect::DrawTailStrip(device, tail_, farPoint, nearPoint, 5.0f, tailTimer_.GetValue(),
                                   LayerEffect::kTailRows001);
    }
    if (n > 12) mist_.Draw(device);
    // frame_ counts on past the tables, so the range test must come before the lookup.
    if (n >= 0 && n <= 22 && kRingAlpha[n] != 0 && ring_.IsLoaded())
        device.DrawTexture3DScale({side_ == 0 ? 40.0f : 600.0f, -32.0f, 0.0f}, ring_,
                                  RECT{0, 0, 128, 128}, {9.0f, 9.0f}, {64.0f, 64.0f, 0.0f},
                                  kRingAlpha[n]);
    // Mode 1 is for the strip, mist and ring; the flash comes after the reset.
    device.SetBlendMode(0);
    if (n >= 0 && n < 24 && kFlashAlpha[n] != 0) LayerEffect::DrawFlash(device, kFlashAlpha[n]);
}
