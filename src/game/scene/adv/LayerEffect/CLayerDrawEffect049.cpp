// Effect 049.
#include "CLayerDrawEffect049.h"

using namespace QelSDK;
using LayerEffect::SetKeys;

namespace {

// The background step of each pair of frames: -1 black, -2 white.
constexpr int kSteps[26] = {0, 1, 2, 3, 4, 5, 6, -1, -2, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                            16, 17, 18, 19, 20, 21, 22, 23};

// Covers the 640 by 480 screen with one opaque grey; equal corner colours leave no gradient.
void Screen(CRenderDevice& device, std::uint8_t grey) {
    const COLOR32 c(grey, grey, grey, 255);
    device.DrawRectLTRB(RECTF{0, 0, 640, 480}, c, c, c, c);
}

}  // namespace

int CLayerDrawEffect049::Init() {
    backgrounds_[0].Load("adv\\effect\\049\\bg01.png");
    backgrounds_[1].Load("adv\\effect\\049\\bg02.png");
    figureSheets_[0].Load("adv\\effect\\049\\Parts01.png");
    figureSheets_[1].Load("adv\\effect\\049\\Parts02.png");
    glow_.Load("adv\\effect\\049\\Parts03.png");
    glowFade_ = {255, 0, 10, 0};
    frame_ = 0;
    shake_.Clear();
    Figure& f0 = figures_[0];
    // The pairs are a value and the frames taken to reach it. This track stays at 0 for 24 frames,
    // then climbs to 8 in 24 more, and its end at frame 48 also ends the figure.
    SetKeys(f0.frame, {{0, 24}, {8, 24}});
    SetKeys(f0.y, {{10, 0}});
    SetKeys(f0.width, {{0, 23}, {1.66f, 1}, {1.8f, 16}});
    SetKeys(f0.height, {{0, 23}, {1.66f, 1}, {3.6f, 16}, {3.8f, 6}});
    // A key of zero frames is a jump: alpha goes from 0 straight to 68 at frame 24, then rises to
    // 255 in 6. The lengths add up to 48, the same as the frame track.
    SetKeys(f0.alpha, {{0, 24}, {68, 0}, {255, 6}, {127, 10}, {0, 8}});
    f0.origin = {128, 165, 0};
    Figure& f1 = figures_[1];
    SetKeys(f1.frame, {{0, 34}, {8, 16}});
    SetKeys(f1.y, {{10, 0}});
    // A negative width mirrors the figure left to right while it grows.
    SetKeys(f1.width, {{0, 23}, {-1.6f, 1}, {-1.6f, 4}, {-3.24f, 8}});
    SetKeys(f1.height, {{0, 23}, {1.2f, 1}, {1.2f, 4}, {2.84f, 8}});
    SetKeys(f1.alpha, {{0, 24}, {68, 0}, {255, 4}, {119, 7}, {0, 5}});
    f1.origin = {128, 165, 0};
    Figure& f2 = figures_[2];
    SetKeys(f2.frame, {{0, 38}, {8, 12}});
    SetKeys(f2.y, {{0, 37}, {561, 1}, {1201, 10}});
    SetKeys(f2.width, {{0, 37}, {3.16f, 1}});
    SetKeys(f2.height, {{0, 37}, {3.16f, 1}, {6.62f, 10}});
    SetKeys(f2.alpha, {{0, 37}, {255, 1}, {255, 8}, {0, 4}});
    // The pivot lies 14 above the cell, so this figure grows away from a point outside its own
    // picture.
    f2.origin = {128, -14, 0};
    return 0;
}

void CLayerDrawEffect049::Update() {
    const int c = frame_;
    // The glow is first drawn at frame 20 with its full 255, and the update after that drawing
    // takes the first step of the fade.
    if (c > 19) glowFade_.Step();
    for (Figure& f : figures_) {
        f.frame.Step();
        f.y.Step();
        f.width.Step();
        f.height.Step();
        f.alpha.Step();
    }
    // The shake widens from 3 to 10 at frame 20, together with the glow.
    if (c < 20)
        shake_.Roll(3, 3);
    else
        shake_.Roll(10, 10);
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect049::Draw(CRenderDevice& device) {
    const int c = frame_;
    // Besides showing the final white screen, this return guards the table below: frame 52 would
    // read entry 26 of 26.
    if (c >= 52) {
        Screen(device, 255);
        return;
    }
    const float sx = shake_.x, sy = shake_.y, sz = shake_.z;
    // Each step lasts two frames: frames 14 and 15 give the black screen, 16 and 17 the white one.
    const int b = kSteps[c / 2];
    if (b == -1) {
        Screen(device, 0);
    } else if (b == -2) {
        Screen(device, 255);
    } else {
        const CTextuerImage& bg = backgrounds_[b < 12 ? 0 : 1];
        // Step 13 is the second sheet with k 1, so left 170 and top 0.
        const int k = b % 12;
        const int left = (k % 3) * 170, top = (k / 3) * 130;
        if (bg.IsLoaded())
            device.DrawTexture3DScale({320 + sx, 240 + sy, sz}, bg,
                                      {left, top, left + 160, top + 120}, {4.3709f, 4.3709f},
                                      {80, 60, 0}, 255);
    }
    for (const Figure& f : figures_) {
        if (f.frame.IsEnd()) continue;
        const int n = f.frame.GetValue();
        // The track's end value is 8, one past the last cell.
        if (n < 0 || n > 7) continue;
        const CTextuerImage& sheet = figureSheets_[n < 4 ? 0 : 1];
        const std::uint8_t a = f.alpha.GetValue();
        if (!sheet.IsLoaded() || a == 0) continue;
        // Four cells of 256 by 200 per sheet, two to a row. Value 6 is the second sheet, cell 2:
        // left 0, top 256.
        const int cell = n % 4;
        const int left = (cell % 2) * 256, top = (cell / 2) * 256;
        device.DrawTexture3DScale({320 + sx, f.y.GetValue() + sy, sz}, sheet,
                                  {left, top, left + 256, top + 200},
                                  {f.width.GetValue() * 1.09f, f.height.GetValue() * 1.09f},
                                  f.origin, a);
    }
    if (c >= 20 && LayerEffect::Running(glowFade_)) {
        device.SetBlendMode(1);
        if (const std::uint8_t a = glowFade_.GetValue(); a != 0 && glow_.IsLoaded())
            device.DrawTexture3DScale({320 + sx, 240 + sy, sz}, glow_, {0, 0, 160, 120},
                                      {4.3709f, 4.3709f}, {80, 60, 0}, a);
        device.SetBlendMode(0);
    }
}
