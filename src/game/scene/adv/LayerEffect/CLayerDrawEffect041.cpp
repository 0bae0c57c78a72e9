// Effect 041.
#include "CLayerDrawEffect041.h"

using namespace QelSDK;
using LayerEffect::Running;
using LayerEffect::SetKeys;

namespace {

// Runs an explosion in two phases: the first moves the picture, light, blasts and flashes, and the
// second only fades out a full-screen colour. The layer's frame count starts each CEffect041Blast
// in turn, and each blast then counts its own frames to start its puffs. The layer hands its
// camera shake to the blasts when drawing, so their puffs shake with the picture. dark_ links the
// phases: it covers the picture late in the first and clears in the second.
constexpr int kPuffStarts[5] = {0, 10, 12, 22, 32};
constexpr int kBlastStarts[3] = {25, 34, 49};  // a blast runs once c is above

}  // namespace

void CEffect041Blast::Init() {
    parts_.Load("adv\\effect\\041\\parts01.png");
    frames_[0].Load("adv\\effect\\bakuhu\\00.png");
    frames_[1].Load("adv\\effect\\bakuhu\\01.png");
    frames_[2].Load("adv\\effect\\bakuhu\\02.png");
    frames_[3].Load("adv\\effect\\bakuhu\\03.png");
    frames_[4].Load("adv\\effect\\bakuhu\\04.png");
    counter_ = 0;
    // The drop and the size both hold for 14 steps and then change over the next 12, so the puffs
    // move and grow together.
    SetKeys(drop_, {{0, 14}, {-220, 12}});
    SetKeys(size_, {{3, 0}, {3, 14}, {7.84f, 12}});
    ring_ = {3, 40, 8, 0};
    for (int i = 0; i < 5; ++i) {
        Puff& p = puffs_[i];
        // Spreads the five blast images over 20 steps. The value 5 belongs to the end of the run,
        // where Draw skips the puff, so it does not become an image index.
        p.frame = {0, 5, 20, 0};
        if (i == 0) {
            SetKeys(p.width, {{0.45f, 0}});
            SetKeys(p.height, {{0.45f, 0}});
            SetKeys(p.gate, {{255, 0}});
        } else if (i == 1) {
            SetKeys(p.width, {{0.58f, 0}, {0.825f, 2}, {1.07f, 2}});
            SetKeys(p.height, {{0.45f, 0}, {0.565f, 2}, {0.98f, 2}, {1.127f, 14}});
            SetKeys(p.gate, {{153, 2}});
        } else {
            SetKeys(p.width, {{3.43f, 0}});
            SetKeys(p.height, {{3.43f, 0}});
            SetKeys(p.gate, {{255, 0}});
        }
    }
}

void CEffect041Blast::Update() {
    size_.Step();
    drop_.Step();
    for (int i = 0; i < 5; ++i) {
        // A waiting puff is not stepped, so its tracks begin at their first key when its start
        // count comes: puff 3 begins at counter_ 22.
        if (counter_ < kPuffStarts[i]) continue;
        Puff& p = puffs_[i];
        p.width.Step();
        p.height.Step();
        p.frame.Step();
        p.gate.Step();
    }
    ring_.Step();
    LayerEffect::CountFrame(counter_);
}

void CEffect041Blast::Draw(CRenderDevice& device, const LayerEffect::Shake& camera) {
    device.SetBlendMode(1);
    const float s = size_.GetValue();
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, s, s, s);
    // The matrix stays set on the device for later draws, so it has to be put back to identity
    // before the ring, which has its own scale and does not follow the camera.
    device.SetDrawMatrix(scale);
    for (int i = 0; i < 5; ++i) {
        const Puff& p = puffs_[i];
        // The gate only switches the puff on or off: a value of 153 still draws it with alpha 255.
        if (counter_ < kPuffStarts[i] || p.gate.GetValue() == 0 || !Running(p.frame)) continue;
        const int n = p.frame.GetValue();
        if (n < 0 || n > 4 || !frames_[n].IsLoaded()) continue;
        device.DrawTexture3DRotateXYZ({camera.x + 390, camera.y + drop_.GetValue() + 139, camera.z},
                                      frames_[n], {0, 0, 256, 256},
                                      {p.width.GetValue(), p.height.GetValue()}, -0.71558499f, 0,
                                      0.52359879f, {128, 244, 0}, 255);
    }
    device.SetDrawMatrix(D3DXMatrixIdentityValue());
    const float r = ring_.GetValue();
    if (parts_.IsLoaded())
        device.DrawTexture3DRotateXYZ({385, 150, 0}, parts_, {0, 384, 128, 514}, {r, r}, 0, 0,
                                      2.792527f, {64, 64, 0}, 255);
    device.SetBlendMode(0);
}

int CLayerDrawEffect041::Init() {
    parts_.Load("adv\\effect\\041\\parts01.png");
    for (CEffect041Blast& b : blasts_) b.Init();
    SetKeys(light_, {{0.29f, 0}, {1.608f, 2}, {3.554f, 2}, {10.271f, 4}});
    // Starts fully white, then peaks again after 8 + 16 + 1 = 25 steps, just before the first
    // blast begins at c = 26.
    SetKeys(white_, {{255, 0}, {0, 8}, {0, 16}, {255, 1}, {0, 10}});
    // The turn from 12 to 360 degrees takes 10 steps, but light_ ends after 2 + 2 + 4 = 8, so Draw
    // drops the light before the turn is complete.
    lightAngle_ = {0.20943952f, 6.2831855f, 10, 0};
    zoom_ = {8, 4, 7, 0};
    dark_ = {0, 255, 4, 0};
    picture_.Clear();
    camera_.Clear();
    frame_ = 0;
    phase_ = 0;
    return 0;
}

void CLayerDrawEffect041::Update() {
    const int c = frame_;
    if (phase_ == 1) {
        dark_.Step();
    } else {
        picture_.Roll(5, 2);
        camera_.Roll(5, 5);
        if (c > 9) {
            lightAngle_.Step();
            light_.Step();
        }
        for (int i = 0; i < 3; ++i)
            if (c > kBlastStarts[i]) blasts_[i].Update();
        // Reaches 255 in four steps, c = 65 to 68.
        if (c > 64) dark_.Step();
        zoom_.Step();
        white_.Step();
        if (c > 99) {
            // dark_ is already at 255 here, so restarting it from 255 causes no jump. The third
            // blast starts its last puff at c = 50 + 32 = 82, so that puff's 20 steps are nearly
            // over when phase 1 hides the blasts.
            dark_ = {255, 0, 36, 0};
            phase_ = 1;
        }
    }
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect041::DrawDark(CRenderDevice& device) {
    if (const std::uint8_t a = dark_.GetValue(); a != 0) {
        const COLOR32 blue(85, 0, 0, a);
        device.DrawRectLTRB(RECTF{0, 0, 640, 480}, blue, blue, blue, blue);
    }
}

void CLayerDrawEffect041::Draw(CRenderDevice& device) {
    if (phase_ == 1) {
        DrawDark(device);
        return;
    }
    const float cx = camera_.x, cy = camera_.y, cz = camera_.z;
    const int c = frame_;
    if (parts_.IsLoaded()) {
        device.DrawTexture3DScale({cx + 320, cy + 240, cz}, parts_, {0, 256, 160, 384},
                                  {4.1f, 4.1f}, {80, 60, 0}, 255);
        // The zoom runs from 8 to 4 in 7 steps and then snaps to 1 rather than shrinking smoothly
        // to it.
        const float z = Running(zoom_) ? zoom_.GetValue() : 1.0f;
        // The two halves meet at 346, 300: the left one has its origin on its right edge and the
        // right one on its left edge, so scaling keeps the seam in place. Only the left half adds
        // the picture_ shake, which makes the halves jitter against each other.
        device.DrawTexture3DScale({picture_.x + 346 + cx, picture_.y + 300 + cy, cz}, parts_,
                                  {0, 0, 264, 255}, {z, z}, {264, 107, 0}, 255);
        device.DrawTexture3DScale({cx + 346, cy + 300, cz}, parts_, {264, 0, 512, 255}, {z, z},
                                  {0, 107, 0}, 255);
    }
    if (c > 9 && !light_.IsEnd()) {
        device.SetBlendMode(1);
        const float t = light_.GetValue();
        if (parts_.IsLoaded())
            device.DrawTexture3DRotateScale({cx + 346, cy + 300, cz}, parts_, {192, 256, 448, 512},
                                            {t, t}, lightAngle_.GetValue(), {0, 0, 1},
                                            {128, 128, 0}, 255);
        device.SetBlendMode(0);
    }
    // Drawn over the picture and light but under the blasts and the white flash, which therefore
    // stay visible on the dark screen.
    DrawDark(device);
    for (int i = 0; i < 3; ++i)
        if (c > kBlastStarts[i]) blasts_[i].Draw(device, camera_);
    if (const std::uint8_t w = white_.GetValue(); w != 0) LayerEffect::DrawFlash(device, w);
}
