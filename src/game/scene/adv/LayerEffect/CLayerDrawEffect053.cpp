// Effect 053.
#include "CLayerDrawEffect053.h"

#include "LayerEffectKeys.h"
#include "QelSDK/Auxiliary/QelText.h"

using namespace QelSDK;

namespace {

// The background cell by (counter - 16) / 2 for counters 16 to 41.
constexpr int kCells[13] = {0, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

}  // namespace

void CLayerDrawEffect053::Init() {
    ring_.Load("adv\\effect\\053\\wa.png");
    circle_.Load(SJIS("adv\\effect\\053\\新円.png"));
    parts_.Load("adv\\effect\\053\\Parts01.png");
    frame_ = 0;
    // Each key is a value and the frames taken to reach it. Size and alpha run side by side: this
    // ring grows until 0 + 16 + 68 = 84 and fades out at 16 + 4 + 64 = 84, so it vanishes just as
    // it stops growing.
    LayerEffect::SetKeys(ring1Size_, {{0.51f, 0}, {0.51f, 16}, {7.5f, 68}});
    LayerEffect::SetKeys(ring1Alpha_, {{0, 16}, {255, 4}, {0, 64}});
    // The size rests at 10.78 from frame 70, while the alpha needs until 72 to reach 0.
    LayerEffect::SetKeys(ring2Size_, {{0.51f, 0}, {0.51f, 20}, {7.06f, 8}, {10.78f, 42}});
    LayerEffect::SetKeys(ring2Alpha_, {{0, 19}, {255, 1}, {0, 52}});
    LayerEffect::SetKeys(circleAlpha_, {{0, 16}, {130, 4}, {0, 24}});
    LayerEffect::SetKeys(flash_, {{0, 21}, {255, 1}, {255, 1}, {0, 3}});
}

void CLayerDrawEffect053::Update() {
    ring1Size_.Step();
    ring1Alpha_.Step();
    ring2Size_.Step();
    ring2Alpha_.Step();
    circleAlpha_.Step();
    flash_.Step();
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect053::Draw(CRenderDevice& device) {
    const int c = frame_;
    device.SetBlendMode(1);
    const struct {
        const CFloatKeyTrack& size;
        const CByteKeyTrack& alpha;
    } rings[2] = {{ring1Size_, ring1Alpha_}, {ring2Size_, ring2Alpha_}};
    // Both rings are tilted by the same 8 and 18 degrees about the centre of their 128 x 128 cell.
    if (ring_.IsLoaded())
        for (const auto& r : rings)
            if (r.alpha.GetValue() != 0)
                device.DrawTexture3DRotateXYZ({304, 310, 0}, ring_, RECT{0, 0, 128, 128},
                                              {r.size.GetValue(), r.size.GetValue()}, 0.13962634f,
                                              0.31415927f, 0, {64, 64, 0}, r.alpha.GetValue());
    if (circleAlpha_.GetValue() != 0 && circle_.IsLoaded())
        device.DrawTexture3DScale({362, 254, 0}, circle_, RECT{0, 0, 128, 128}, {4.726f, 4.726f},
                                  {64, 64, 0}, circleAlpha_.GetValue());
    // The flash is drawn in mode 0, between the two additive groups.
    device.SetBlendMode(0);
    if (flash_.GetValue() != 0) LayerEffect::DrawFlash(device, flash_.GetValue());
    device.SetBlendMode(1);
    // The upper bound protects the table: (41 - 16) / 2 is 12, its last index, and counter 42
    // would read past it.
    if (c >= 16 && c <= 41 && parts_.IsLoaded()) {
        const int t = kCells[(c - 16) / 2];
        // Cells of 160 x 120 lie three to a row with gaps of 10. Counter 24 gives index 4, cell 3,
        // so left 0 and top 130.
        const int left = (t % 3) * 170, top = (t / 3) * 130;
        device.DrawTexture3DScale({320, 240, 0}, parts_, RECT{left, top, left + 160, top + 120},
                                  {4.01f, 4.01f}, {80, 60, 0}, 255);
    }
    device.SetBlendMode(0);
}
