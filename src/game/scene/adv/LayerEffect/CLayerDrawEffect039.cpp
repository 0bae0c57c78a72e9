// Effect 039.
#include "CLayerDrawEffect039.h"

#include "LayerEffectKeys.h"

using namespace QelSDK;
using LayerEffect::SetKeys;

namespace {

// Draws five cells of one picture as bars turned about a shared point over a still background.
// Init sets a width, height and alpha track for each bar, and kLooks[i] supplies the cell, origin
// and blend mode for bars_[i]. Update steps these tracks together in phase 0, then in phase 1
// steps just the alpha of bar 2.
struct Look039 {
    RECT cell;
    D3DXVECTOR3 origin;
    int blend;
};
const Look039 kLooks[5] = {
    {{400, 0, 850, 100}, {25, 50, 0}, 1},  {{50, 400, 700, 500}, {25, 62, 0}, 0},
    {{50, 325, 450, 350}, {25, 10, 0}, 1}, {{50, 350, 700, 400}, {25, 28, 0}, 0},
    {{50, 250, 450, 300}, {25, 25, 0}, 0},
};

}  // namespace

int CLayerDrawEffect039::Init() {
    parts_.Load("adv\\effect\\039\\parts01.png");
    frame_ = 0;
    phase_ = 0;
    SetKeys(bars_[0].width, {{2, 0}});
    SetKeys(bars_[0].height, {{2, 0}});
    SetKeys(bars_[0].alpha, {{0, 20}, {255, 32}, {0, 14}});
    SetKeys(bars_[1].width, {{1, 0}});
    SetKeys(bars_[1].height, {{1, 0}});
    SetKeys(bars_[1].alpha, {{255, 0}, {255, 52}, {0, 8}});
    SetKeys(bars_[2].width, {{2, 0}});
    SetKeys(bars_[2].height, {{2, 0}});
    SetKeys(bars_[2].alpha, {{0, 60}, {255, 6}, {255, 10}, {0, 44}});
    SetKeys(bars_[3].width, {{1, 0}});
    SetKeys(bars_[3].height, {{1, 0}});
    SetKeys(bars_[3].alpha, {{0, 52}, {255, 8}});
    // Width and height keep their values for 1 + 52 = 53 steps, then change over the same 16, so
    // the bar grows longer and thinner at once.
    SetKeys(bars_[4].width, {{2, 1}, {2, 52}, {2.298f, 16}});
    SetKeys(bars_[4].height, {{2, 1}, {2, 52}, {1.11f, 16}});
    SetKeys(bars_[4].alpha, {{0, 52}, {255, 6}, {255, 4}, {0, 6}});
    return 0;
}

void CLayerDrawEffect039::Update() {
    if (phase_ == 0) {
        for (Bar& b : bars_) {
            b.width.Step();
            b.height.Step();
            b.alpha.Step();
        }
        // The first alpha track of bar 2 lasts 60 + 6 + 10 + 44 = 120 steps, so it has run out
        // when it is replaced here. The other bars' longest track takes 69 steps, so they are at
        // their last keys when phase 1 stops stepping them.
        if (frame_ == 120) {
            SetKeys(bars_[2].alpha, {{255, 60}, {0, 60}});
            phase_ = 1;
        }
    } else {
        LayerEffect::StepLooping(bars_[2].alpha);
    }
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect039::Draw(CRenderDevice& device) {
    if (!parts_.IsLoaded()) return;
    device.DrawTexture3DScale({320, 240, 0}, parts_, {0, 0, 320, 240}, {2, 2}, {160, 120, 0}, 255);
    for (int i = 0; i < 5; ++i) {
        const Bar& b = bars_[i];
        const std::uint8_t a = b.alpha.GetValue();
        if (a == 0) continue;
        device.SetBlendMode(kLooks[i].blend);
        // The angle is 36 degrees. Each origin lies 25 pixels from the left edge of its cell, so a
        // bar extends from near that end and a change of width leaves the point at 12, 28 in
        // place.
        device.DrawTexture3DRotateScale({12, 28, 0}, parts_, kLooks[i].cell,
                                        {b.width.GetValue(), b.height.GetValue()}, 0.62831855f,
                                        {0, 0, 1}, kLooks[i].origin, a);
    }
}
