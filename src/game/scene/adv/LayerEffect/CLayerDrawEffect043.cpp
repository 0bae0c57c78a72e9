// Effect 043.
#include "CLayerDrawEffect043.h"

using namespace QelSDK;

// Loops a 23-frame background and lays a shaking, tilted strip with the same frame number over it.
// The mode sets the strip's opacity: constant in mode 0, flickering in mode 1 and invisible
// otherwise. Update drives the frame, shake and alpha, and Draw picks the picture and cell from
// the frame.
int CLayerDrawEffect043::Init(int mode) {
    strips_[0].Load("adv\\effect\\043\\strip00_16.png");
    strips_[1].Load("adv\\effect\\043\\strip17_22.png");
    backgrounds_[0].Load("adv\\effect\\043\\bg00_11.png");
    backgrounds_[1].Load("adv\\effect\\043\\bg12_22.png");
    channel_ = {0, 23, 23, 0};
    loops_ = 0;
    shake_.Clear();
    mode_ = mode;
    if (mode == 0)
        alpha_ = {255, 255, 0, 0};
    else if (mode == 1)
        alpha_ = {76, 0, 8, 0};
    else
        alpha_ = {0, 0, 0, 0};
    return 0;
}

void CLayerDrawEffect043::Update() {
    if (++channel_.elapsed >= 23) {
        channel_.elapsed = 0;
        ++loops_;
    }
    alpha_.Step();
    shake_.Roll(7, 7);
    if (mode_ == 1 && !LayerEffect::Running(alpha_)) {
        // The start and target of the finished run serve as the state of the flicker. It goes from
        // 76 to 0, waits dark for a random time, rises to 76 in 2 steps, waits lit for a random
        // time and falls again in 2; only the first fall, set in Init, takes 8.
        const unsigned char from = alpha_.start, to = alpha_.target;
        if (from == 76 && to == 0)
            alpha_ = {0, 0, RandRange(10, 60), 0};
        else if (from == 0 && to == 76)
            alpha_ = {76, 76, RandRange(10, 30), 0};
        else if (from == 0 && to == 0)
            alpha_ = {0, 76, 2, 0};
        else if (from == 76 && to == 76)
            alpha_ = {76, 0, 2, 0};
    }
}

void CLayerDrawEffect043::Draw(CRenderDevice& device) {
    const int f = channel_.GetValue();
    if (f < 0 || f > 22) return;
    const CTextuerImage& bg = backgrounds_[f < 12 ? 0 : 1];
    if (bg.IsLoaded()) {
        // Cells are 160 x 120 on a grid of 170 x 130, three per row. Frame 20 uses the second
        // picture with k = 8, so left = 340 and top = 260.
        const int k = f % 12;
        const int left = (k % 3) * 170, top = (k / 3) * 130;
        device.DrawTexture3DScale({320, 240, 0}, bg, {left, top, left + 160, top + 120},
                                  {4.01f, 4.01f}, {80, 60, 0}, 255);
    }
    const CTextuerImage& strip = strips_[f < 17 ? 0 : 1];
    const std::uint8_t a = alpha_.GetValue();
    if (strip.IsLoaded() && a != 0) {
        // The second strip picture starts at frame 17, where g returns to 0; frame 20 gives g = 3
        // and x from 90 to 120.
        const int g = f % 17;
        device.DrawTexture3DRotateXYZ({300 + shake_.x, 205 + shake_.y, shake_.z}, strip,
                                      {g * 30, 0, g * 30 + 30, 360}, {2, 1.4f}, 0, 0, -0.94247779f,
                                      {15, 180, 0}, a);
    }
}
