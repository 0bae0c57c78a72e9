// Effect 050.
#include "CLayerDrawEffect050.h"

#include "LayerEffectKeys.h"

using namespace QelSDK;

namespace {

// The flame bar's cell by (counter / 2) mod 8; -1 shows none (the flicker).
constexpr int kFlameCells[8] = {-1, 0, 1, 2, -1, 3, 4, -1};
// Five squares of 170: three down the first column, two down the second.
constexpr RECT kFlame[5] = {{0, 0, 170, 170},
                            {0, 170, 170, 340},
                            {0, 340, 170, 510},
                            {170, 0, 340, 170},
                            {170, 170, 340, 340}};

}  // namespace

void CLayerDrawEffect050::Init() {
    face_.Load("adv\\effect\\050\\face.png");
    parts1_.Load("adv\\effect\\050\\Parts01.png");
    parts2_.Load("adv\\effect\\050\\Parts02.png");
    frame_ = 0;
    // The bar stays at 0 for 71 frames, then swells, shrinks and swells again; the keys add up to
    // 240 frames. The flame waits 94 frames, close to where Draw changes the face.
    LayerEffect::SetKeys(bar_,
                         {{0, 71}, {8.7039f, 31}, {4.7709f, 26}, {6.5037f, 92}, {10.4253f, 20}});
    LayerEffect::SetKeys(flame_, {{0, 94},
                                  {0.369f, 2},
                                  {0.369f, 2},
                                  {0.669f, 12},
                                  {0.469f, 10},
                                  {0.469f, 102},
                                  {0.819f, 12}});
}

// Both tracks and the counter must advance together, since Draw switches faces by the counter
// while the bar and flame sizes come from the tracks.
void CLayerDrawEffect050::Update() {
    bar_.Step();
    flame_.Step();
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect050::Draw(CRenderDevice& device) {
    const int c = frame_;
    if (parts1_.IsLoaded())
        device.DrawTexture3DScale({320, 240, 0}, parts1_, RECT{256, 0, 416, 120}, {4.56f, 4.56f},
                                  {80, 60, 0}, 255);
    if (face_.IsLoaded()) {
        // The face changes after frames 94 and 231. The later cells are half the size and drawn at
        // twice the scale with half the pivot: 320 times 1.14 and 160 times 2.28 are both 364.8,
        // so the left edge does not jump.
        if (c <= 94)
            device.DrawTexture3DScale({320, 240, 0}, face_, RECT{0, 0, 345, 480}, {1.14f, 1.14f},
                                      {320, 240, 0}, 255);
        else
            device.DrawTexture3DScale({320, 240, 0}, face_,
                                      c <= 231 ? RECT{345, 0, 511, 240} : RECT{345, 256, 511, 496},
                                      {2.28f, 2.28f}, {160, 120, 0}, 255);
    }
    const float length = bar_.GetValue();
    // A scale of 0 or less means the bar has not appeared yet, and the blend mode is left alone.
    if (length > 0 && parts1_.IsLoaded()) {
        // The bar steps through seven strips of 64 rows, one per frame: frame 9 gives k 2, rows
        // 128 to 192.
        const int k = c % 7;
        device.SetBlendMode(1);
        // The track's value scales the strip's height while the width stays fixed. The pivot at
        // the middle of the left edge makes the bar turn about its end at (80, 95).
        device.DrawTexture3DRotateXYZ({80, 95, 0}, parts1_, RECT{1, 64 * k, 255, 64 * k + 64},
                                      {6.57894f, length}, 0, 0, 0.5410521f, {0, 32, 0}, 255);
        device.SetBlendMode(0);
    }
    const float h = flame_.GetValue() * 5.358f;
    // A round takes 16 frames, 6 of them dark. Frame 10 gives entry 5, cell 3.
    const int cell = kFlameCells[(c / 2) % 8];
    // The -1 test must stay ahead of the draw, where cell indexes kFlame.
    if (h > 0 && cell != -1 && parts2_.IsLoaded()) {
        device.SetBlendMode(1);
        device.DrawTexture3DRotateXYZ({255, 235, 0}, parts2_, kFlame[cell], {6.7510796f, h},
                                      0.05235988f, 0.47123891f, 0.48869219f, {85, 85, 0}, 255);
        device.SetBlendMode(0);
    }
}
