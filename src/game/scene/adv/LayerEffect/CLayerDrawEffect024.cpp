// Effect 024.
#include "CLayerDrawEffect024.h"

#include <cmath>

#include "LayerEffectKeys.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelFastSinCos.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

using namespace QelSDK;
using LayerEffect::Running;

namespace {

// Stacks a cloth with a pulsing ring, two swinging black panels, a cloak that changes shape, a
// face and four spinning bands around one scene. Init loads the pictures, resets every part and
// builds the band meshes; Update moves each part by its own small state machine; Draw paints them
// from back to front. The parts share only the depth, and the bands ignore even that. The bands
// start by frame_, while the cloak has its own counter.
constexpr float kTilt = 0.3490659f;  // every part but the bands
constexpr float kDegree = 0.017453292f;
constexpr float kTwoPi = 6.2831855f;
constexpr int kRingLength = 40;

// One band's setup: sx becomes its radius, sy half its height, and the sign of spinTo its
// direction of turn.
struct BandRow {
    int texture;
    D3DXVECTOR3 position;
    float sx, sy;
    D3DXVECTOR3 axis;
    float tilt;
    float spinTo;
    int start;
};
const BandRow kBands[] = {
    {1, {300, 190, 0}, 300, 10, {0, -1, 1}, -0.4363323f, -kTwoPi, 10},
    {0, {450, 150, 0}, 250, 20, {0, 0.5f, 1}, 1.0471976f, kTwoPi, 30},
    {0, {320, 240, 0}, 300, 25, {0, 0, 1}, 0.6108652f, kTwoPi, 40},
    {1, {320, 240, 0}, 350, 15, {0, 0, 1}, -0.0872665f, -kTwoPi, 50},
};

// The pair of vertices of step i of a band: around the unit circle, one
// at y = 1 and one at y = -1.
void AddPair(std::vector<VERTEX_XYZ_DIFFUSE_TEX1>& v, float c, float s, float u, float vBottom) {
    const std::uint32_t white = LayerEffect::WhiteArgb(255);
    v.push_back({c, 1, s, white, u, 0});
    v.push_back({c, -1, s, white, u, vBottom});
}

}  // namespace

int CLayerDrawEffect024::Init() {
    face_.Load(SJIS("adv\\effect\\024\\顔.png"));
    frame_ = 0;
    depth_ = {-200, -100, 25, 0};
    // Equal start and end make a plain wait of 4 frames. The last number is the side, which makes
    // this panel turn by adding degrees and the next by subtracting them.
    panels_[0] = {0, {0.5235988f, 0.5235988f, 4, 0}, 1};
    panels_[1] = {0, {0.1745329f, 0.1745329f, 4, 0}, 0};

    cloth_.Load(SJIS("adv\\effect\\024\\ヒラヒラ.png"));
    clothMask_.Load(SJIS("adv\\effect\\024\\ヒラヒラマスク.png"));
    ring_.Load(SJIS("adv\\effect\\024\\ワッカ.png"));
    scaleX_ = {0.2f, 0.2f, 6, 0};
    scaleY_ = {0.5f, 0.5f, 6, 0};
    ringValue_ = {};
    ringCycles_ = 0;
    flutterState_ = 0;

    cloak_.Load(SJIS("adv\\effect\\024\\マント.png"));
    cloakFrame_ = 0;
    const RECT cells[5] = {{40, 0, 100, 160},
                           {0, 200, 138, 360},
                           {138, 0, 422, 135},
                           {138, 160, 422, 230},
                           {138, 280, 422, 310}};
    // Assigning fresh pieces clears the states of an earlier run. Only piece 0 starts out visible,
    // in its hold; the others are started by UpdateCloak.
    pieces_.assign(5, Piece{});
    for (int i = 0; i < 5; ++i) pieces_[i].cell = cells[i];
    pieces_[0].state = 1;
    pieces_[0].alpha = {255, 255, 4, 0};

    for (int n = 0; n < 4; ++n) {
        const BandRow& r = kBands[n];
        Band& b = bands_[n];
        if (r.texture == 0)
            b.picture.Load(SJIS("adv\\effect\\024\\テ.png"));
        else
            b.picture.Load(SJIS("adv\\effect\\024\\テ２.png"));
        b.tilt = r.tilt;
        b.position = r.position;
        b.scale = {r.sx, r.sy, r.sx};
        b.axis = r.axis;
        b.spin = {0, r.spinTo, 60, 0};
        b.cycles = 0;
        b.mode = 0;
        b.start = r.start;
        b.full.clear();
        b.half.clear();
        // The texture coordinates divide by the texture's size: no band is
        // built without its picture.
        LayerEffect::TextureExtent extent;
        // Everything Update needs is set before this point. A band skipped here keeps counting,
        // and its empty meshes make DrawBand return.
        if (!LayerEffect::GetTextureExtent(b.picture, extent)) continue;
        const float U = extent.u, V = extent.v;
        // 65 pairs for 64 steps: the last repeats the first position but with u at U, because a
        // shared pair would run the texture backwards over the closing step.
        for (int i = 0; i <= 64; ++i) {
            const float t = i == 64 ? 1.0f : static_cast<float>(i) / 64.0f;
            const double a = static_cast<double>(kTwoPi) * t;
            AddPair(b.full, static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), t * U,
                    V);
        }
        // 32 pairs cover 31 of the 64 steps, a little under half the circle.
        for (int i = 0; i < 32; ++i) {
            const float t = static_cast<float>(i) / 64.0f;
            const float a = kTwoPi * t;
            AddPair(b.half, FastCos(a), FastSin(a), t * U, V);
        }
    }
    return 0;
}

void CLayerDrawEffect024::UpdatePanel(Panel& p) {
    // A swing is stepped until it ends, and the following update only sets up the next one. A 5
    // frame swing therefore takes six updates.
    if (Running(p.angle)) {
        p.angle.Step();
        return;
    }
    static const int kSteps[4] = {10, 50, 10, 40};
    const float now = p.angle.GetValue();
    if (p.state >= 4) {
        p.angle = {now, now, 0, 0};
        return;
    }
    // Each swing starts from the current angle. Panel 0 goes from 30 degrees to 40, 90, 100 and
    // 140, panel 1 from 10 to 0, -50, -60 and -100. The state rises as a swing begins, so it
    // reaches 4 with the last one, and Draw shows the panel only below 4.
    const float step = static_cast<float>(kSteps[p.state]) * kDegree;
    p.angle = {now, p.side ? now + step : now - step, 5, 0};
    ++p.state;
}

void CLayerDrawEffect024::UpdateFlutter() {
    if (flutterState_ == 3) {
        // The elapsed count is raised by hand so that it can wrap at 40 and the ring can repeat.
        if (++ringValue_.elapsed >= kRingLength) {
            ringValue_.elapsed = 0;
            ++ringCycles_;
        }
        return;
    }
    // The cloth waits 6 frames, then grows in two stages of 10 and 20. Both axes get equal
    // durations, so they end together, and each stage starts from the current value to avoid a
    // jump.
    if (!Running(scaleX_) && !Running(scaleY_)) {
        if (flutterState_ == 0) {
            scaleX_ = {scaleX_.GetValue(), 0.5f, 10, 0};
            scaleY_ = {scaleY_.GetValue(), 0.6f, 10, 0};
            flutterState_ = 1;
        } else if (flutterState_ == 1) {
            scaleX_ = {scaleX_.GetValue(), 1.16f, 20, 0};
            scaleY_ = {scaleY_.GetValue(), 1.51f, 20, 0};
            flutterState_ = 2;
        } else {
            ringValue_ = {0, 4.0f, kRingLength, 0};
            ringCycles_ = 0;
            flutterState_ = 3;
            // From here on the cloth keeps its last scale and only the ring moves.
            return;
        }
    }
    scaleX_.Step();
    scaleY_.Step();
}

void CLayerDrawEffect024::UpdateCloak() {
    LayerEffect::CountFrame(cloakFrame_);
    // A new piece joins every 4 frames: count 3 gives 1, count 4 gives 2, and 16 or more gives all
    // 5. Draw repeats this formula, so change both together.
    const int active = cloakFrame_ < 16 ? cloakFrame_ / 4 + 1 : 5;
    for (int i = 0; i < active; ++i) {
        Piece& p = pieces_[i];
        // A piece holds at 255 for 4 frames, fades to 0 over 3, then stays in state 2, where
        // nothing restarts it.
        if (Running(p.alpha)) {
            p.alpha.Step();
        } else if (p.state == 0) {
            p.alpha = {255, 255, 4, 0};
            p.state = 1;
        } else if (p.state == 1) {
            p.alpha = {255, 0, 3, 0};
            p.state = 2;
        }
    }
}

void CLayerDrawEffect024::Update() {
    depth_.Step();
    LayerEffect::CountFrame(frame_);
    for (Panel& p : panels_) UpdatePanel(p);
    UpdateFlutter();
    UpdateCloak();
    for (Band& b : bands_) {
        if (frame_ < b.start) continue;
        // The half mesh serves for the first half turn, 30 of 60 steps; then the band switches to
        // the closed ring and stays with it through later turns. The test comes before the step,
        // so the switch shows one update after the count reaches 30.
        if (b.mode == 0 && b.spin.elapsed == 30) b.mode = 1;
        if (++b.spin.elapsed >= 60) {
            b.spin.elapsed = 0;
            ++b.cycles;
        }
    }
}

void CLayerDrawEffect024::DrawBand(CRenderDevice& device, const Band& b) {
    const std::vector<VERTEX_XYZ_DIFFUSE_TEX1>& v = b.mode == 0 ? b.half : b.full;
    const std::shared_ptr<IVideoCardDriver>& d = device.GetDriver();
    if (!d || !device.IsDeviceReady() || v.size() < 3) return;
    D3DXMATRIX t, tilt, spin, scale;
    D3DXMatrixTranslation(&t, b.position.x, b.position.y, b.position.z);
    // The tilt leans the band's own axis, while the spin turns it around that axis. They have to
    // stay separate matrices in this order.
    D3DXMatrixRotationAxis(&tilt, &b.axis, b.tilt);
    D3DXMatrixRotationY(&spin, b.spin.GetValue());
    D3DXMatrixScaling(&scale, b.scale.x, b.scale.y, b.scale.z);
    // Culling one winding shows only one side of the band's wall. It is turned off again after the
    // draw so that flat parts are not culled.
    d->SetCullMode(CULLMODE_CW);
    d->SetTextuer(0, b.picture.GetTextuerBuffer().get());
    d->SetFVF(FVF_XYZ_DIFFUSE_TEX1);
    // Set from the outermost to the innermost, as with Direct3D's MultiplyTransform: the unit ring
    // is scaled first, then spun, tilted and moved. Scaling last would stretch the position too.
    d->SetWorldMatrix(0, &t);
    d->MultiplyWorldMatrix(0, &tilt);
    d->MultiplyWorldMatrix(0, &spin);
    d->MultiplyWorldMatrix(0, &scale);
    // The triangle counts belong to the meshes built in Init: 64 vertices give 62 and 130 give
    // 128. Changing the steps there means changing them here.
    d->DrawPrimitiveUP(v.data(), PRIMITIVETYPE_TRIANGLESTRIP, b.mode == 0 ? 62 : 128,
                       static_cast<int>(sizeof(VERTEX_XYZ_DIFFUSE_TEX1)));
    d->SetCullMode(CULLMODE_NONE);
}

void CLayerDrawEffect024::Draw(CRenderDevice& device) {
    // Dropping the fraction moves the scene in whole units of depth.
    const float z = std::trunc(depth_.GetValue());
    const D3DXVECTOR3 at{320, 300, z}, axis{0, 0, 1};
    const RECT whole{0, 0, 800, 800};
    const D3DXVECTOR2 cloth{scaleX_.GetValue(), scaleY_.GetValue()};
    if (cloth_.IsLoaded())
        device.DrawTexture3DRotateScale(at, cloth_, whole, cloth, kTilt, axis, {390, 240, 0}, 255);
    if (flutterState_ == 3) {
        device.SetBlendMode(1);
        // The scale is the square of the value, so the ring speeds up as it spreads: 1 at a value
        // of 1, 4 at 2 and 9 at 3.
        const float r = ringValue_.GetValue();
        if (ring_.IsLoaded())
            device.DrawTexture3DRotateScale(at, ring_, {0, 0, 240, 240}, {r * r, r * r}, kTilt,
                                            axis, {120, 120, 0}, 255);
        device.SetBlendMode(0);
    }
    if (clothMask_.IsLoaded())
        device.DrawTexture3DRotateScale(at, clothMask_, whole, cloth, kTilt, axis, {390, 240, 0},
                                        255);
    const COLOR32 black(0, 0, 0, 255);
    for (int i = 0; i < 2; ++i) {
        const Panel& p = panels_[i];
        if (p.state >= 4) continue;
        // The panels hang from opposite corners, x 0 and x 300 of their own rectangle, and so
        // swing apart.
        device.DrawRect3D(at, {300, 500}, {1, 1}, p.angle.GetValue(), axis,
                          i == 0 ? D3DXVECTOR3{0, 0, 0} : D3DXVECTOR3{300, 0, 0}, black, black,
                          black, black);
    }
    const int active = cloakFrame_ < 16 ? cloakFrame_ / 4 + 1 : 5;
    for (int i = 0; i < active && cloak_.IsLoaded(); ++i) {
        const Piece& p = pieces_[i];
        const std::uint8_t a = p.alpha.GetValue();
        if (a == 0) continue;
        // Half the cell's width keeps pieces of different sizes centred on one point: the first is
        // 60 wide and gets 30, the third is 284 wide and gets 142.
        const float ox = static_cast<float>((p.cell.right - p.cell.left) / 2);
        device.DrawTexture3DRotateScale(at, cloak_, p.cell, {2, 2}, kTilt, axis, {ox, 10, 0}, a);
    }
    if (face_.IsLoaded())
        device.DrawTexture3DRotate(at, face_, {0, 0, 128, 256}, kTilt, axis, {65, 50, 0}, 255);
    // The start test matches Update's, so a band first appears in the frame of its first step.
    for (const Band& b : bands_)
        if (frame_ >= b.start) DrawBand(device, b);
}
