// Effect 040.
#include "CLayerDrawEffect040.h"

#include "QelSDK/Auxiliary/QelDebug.h"

using namespace QelSDK;
using LayerEffect::SetKeys;

// Plays an impact as a timeline: Update compares the frame count with fixed thresholds to start
// the background, the blade, the shaking and poses, and the two looping light tracks. Draw layers
// the result from the background up to the full-screen flash. One shake offset is shared by the
// figure, blade, sparks and pose overlay, so they move as one while the background and glow stay
// still.
int CLayerDrawEffect040::Init() {
    parts_.Load("adv\\effect\\040\\parts01.png");
    sparks_[0].Load("adv\\effect\\040\\hibana00.png");
    sparks_[1].Load("adv\\effect\\040\\hibana01.png");
    sparks_[2].Load("adv\\effect\\040\\hibana02.png");
    sparks_[3].Load("adv\\effect\\040\\hibana03.png");
    glowPicture_.Load(SJIS("adv\\effect\\汎用青Oグラデ.png"));
    background_ = {0, 255, 6, 0};
    bladeX_ = {0, 473, 6, 0};
    bladeY_ = {0, 301, 6, 0};
    pose_ = 0;
    frame_ = 0;
    shake_.Clear();
    SetKeys(glow_, {{255, 2}, {71, 4}, {0, 16}});
    // These durations add up to 67 steps and those of glow_ to 22, so the two loops drift against
    // each other instead of repeating together.
    SetKeys(flash_, {{0, 0}, {255, 1}, {12, 4}, {0, 12}, {255, 1}, {255, 1}, {12, 4}, {0, 12},
                     {0, 4}, {255, 1}, {255, 1}, {12, 1}, {12, 1}, {0, 18}, {255, 1}, {255, 1},
                     {12, 4}});
    return 0;
}

void CLayerDrawEffect040::Update() {
    // The thresholds below use the count from before CountFrame. The background fades in over c =
    // 18 to 23 and the blade travels over c = 22 to 27, so the two overlap.
    const int c = frame_;
    if (c >= 18) background_.Step();
    if (c >= 26) {
        // Bit 1 of c changes every two frames: c = 26 and 27 give pose 2, c = 28 and 29 give pose
        // 1.
        pose_ = (c & 2) ? 2 : 1;
        shake_.Roll(20, 10);
        // Must follow Roll, so that the offset used in Draw has no depth part.
        shake_.z = 0;
    }
    if (c >= 22) {
        bladeX_.Step();
        bladeY_.Step();
    }
    if (c >= 28) LayerEffect::StepLooping(glow_);
    if (c >= 26) LayerEffect::StepLooping(flash_);
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect040::Draw(CRenderDevice& device) {
    const float sx = shake_.x, sy = shake_.y, sz = shake_.z;
    const D3DXVECTOR3 axis{0, 0, 1};
    if (parts_.IsLoaded()) {
        if (const std::uint8_t a = background_.GetValue(); a != 0)
            device.DrawTexture3DScale({320, 240, 0}, parts_, {160, 0, 320, 120}, {4.01f, 4.01f},
                                      {80, 60, 0}, a);
        const D3DXVECTOR3 figure{513 + sx, 314 + sy, sz};
        // Poses 1 and 2 are stored upright and turned by 90 degrees. A 144 x 224 cell doubled is
        // 288 x 448, which turned covers 448 x 288, nearly the 448 x 286 of pose 0, so the figure
        // keeps its size when the pose changes.
        if (pose_ == 0)
            device.DrawTexture3DScale(figure, parts_, {0, 225, 448, 511}, {1, 1}, {224, 144, 0},
                                      255);
        else
            device.DrawTexture3DRotateScale(
                figure, parts_, pose_ == 1 ? RECT{0, 0, 144, 224} : RECT{368, 1, 512, 224}, {2, 2},
                1.5707964f, axis, {72, 112, 0}, 255);
        // The blade is drawn from the first frame on, at 0, 0 plus the shake until its tracks
        // start; the angle is 122 degrees.
        device.DrawTexture3DRotateScale({bladeX_.GetValue() + sx, bladeY_.GetValue() + sy, sz},
                                        parts_, {449, 224, 480, 512}, {4.676f, 2}, 2.1293018f, axis,
                                        {16, 288, 0}, 255);
    }
    if (frame_ > 25) {
        device.SetBlendMode(1);
        const CTextuerImage& spark = sparks_[frame_ % 4];
        if (spark.IsLoaded())
            device.DrawTexture3DRotateScale({507 + sx, 274 + sy, sz}, spark, {0, 0, 400, 400},
                                            {2, 2}, 0.48869219f, axis, {339, 222, 0}, 255);
        device.SetBlendMode(0);
    }
    // Comes after the sparks so that this 96 x 64 piece of the pose lies over them.
    if ((pose_ == 1 || pose_ == 2) && parts_.IsLoaded())
        device.DrawTexture3DScale({521 + sx, 249 + sy, sz}, parts_,
                                  pose_ == 1 ? RECT{160, 128, 256, 192} : RECT{256, 128, 352, 192},
                                  {2, 2}, {48, 32, 0}, 255);
    device.SetBlendMode(1);
    if (const std::uint8_t g = glow_.GetValue(); g != 0 && glowPicture_.IsLoaded())
        device.DrawTexture3DScale({460, 480, 0}, glowPicture_, {0, 0, 256, 256}, {6, 6},
                                  {128, 128, 0}, g);
    device.SetBlendMode(0);
    if (const std::uint8_t f = flash_.GetValue(); f != 0) LayerEffect::DrawFlash(device, f);
}
