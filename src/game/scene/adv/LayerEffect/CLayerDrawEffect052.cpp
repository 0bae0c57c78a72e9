// Effect 052.
#include "CLayerDrawEffect052.h"

#include "LayerEffectKeys.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

using namespace QelSDK;

namespace {

// A strike's channels and spark bursts.
struct StrikeSetup {
    // Slide and barOrigin are pivot positions along the bar, before and after it lands; width is
    // the flying bar's horizontal scale.
    CLinearValue<float> slide, width, barOrigin;
    SparkParticleParams sparks1, sparks2;
};

// The short burst where the bar lands: 50 streaks every way, 6-12 frames.
constexpr SparkParticleParams Burst(float x, float y, float size) {
    return {x, y, 0, size, 50, -1000, 1000, -1000, 1000, -1000, 1000, 10000, 15000, 6, 12, 1, 0};
}

// The long burst from the screen's edge: 30 glowing streaks, 20-30 frames.
constexpr SparkParticleParams Spray(float x, float y, int dxMin, int dxMax, int dyMin, int dyMax,
                                    int dzMin, int dzMax) {
    return {x,     y,     0,     0.05f, 30, dxMin, dxMax, dyMin, dyMax,
            dzMin, dzMax, 20000, 30000, 20, 30,    1,     1};
}

// Indexed by Strike::Kind, so the order must stay A, B, C. In strike A the pivot slides from -271
// to -73 while the scale falls from 4.846 to 0.213, which makes the bar shrink as it flies in.
const StrikeSetup kSetups[3] = {
    {{-271, -73, 8, 0},
     {4.846f, 0.213f, 8, 0},
     {240, 442, 14, 0},
     Burst(324, 250, 0.05f),
     Spray(-20, 500, 0, 1000, -1000, 0, -1000, 1000)},
    {{-500, 0, 8, 0},
     {2, 1, 8, 0},
     {191, 450, 14, 0},
     Burst(505, 210, 0.05f),
     Spray(660, 0, -1000, 0, 0, 1000, 0, 1000)},
    {{-100, 0, 9, 0},
     {3, 0, 9, 0},
     {191, 442, 14, 0},
     Burst(200, 265, 0.03f),
     Spray(640, 0, -1000, 0, 0, 1000, -1000, 1000)},
};

// The frame each strike joins (-1: not in this mode), the frame updates
// stop at, and whether nothing is drawn from then on (else the last
// picture stays).
struct ModeRow {
    int starts[3];
    int stop;
    bool hidesAtStop;
};
// Columns are strikes A, B and C. Modes 0 to 2 play one strike for 60 frames. Mode 3 spaces them
// 20 frames apart and mode 4 overlaps them 5 frames apart, so by the stop strike C has had 60
// updates in mode 3 and 50 in mode 4.
constexpr ModeRow kModes[5] = {
    {{0, -1, -1}, 60, true},   {{-1, 0, -1}, 60, true}, {{-1, -1, 0}, 60, true},
    {{0, 20, 40}, 100, false}, {{0, 5, 10}, 60, false},
};

// The bar cell; strike C's flying bar uses its middle rows.
const RECT kBarCell{0, 0, 256, 32};
// 22 rows high, so its middle is 11, the pivot height DrawC passes with it.
const RECT kNarrowBarCell{0, 5, 256, 27};

}  // namespace

// Copies the table's channels, so stepping them leaves kSetups unchanged and a new Init plays the
// strike from its start.
void CLayerDrawEffect052::Strike::Init(Kind kind) {
    kind_ = kind;
    const StrikeSetup& s = kSetups[kind];
    texture_.Load("adv\\effect\\052\\Parts01.png");
    slide_ = s.slide;
    width_ = s.width;
    barOrigin_ = s.barOrigin;
    flash_ = {255, 0, 6, 0};
    sparks1_.Init(s.sparks1, 1);
    sparks2_.Init(s.sparks2, 1);
    frame_ = 0;
}

// The frame numbers here mirror those in DrawA, DrawB and DrawC: a part starts stepping in the
// update after its first drawing. If one side changes alone, a part shows frozen or has already
// run when it appears. The channels' elapsed counts are raised without a limit, so they pass their
// lengths.
void CLayerDrawEffect052::Strike::Update() {
    const int k = frame_;
    ++slide_.elapsed;
    ++width_.elapsed;
    switch (kind_) {
        case kA:
        case kB:
            // The slide takes 8 frames, so the landed bar, the flash and the first burst begin
            // when it ends.
            if (k >= 8) {
                ++barOrigin_.elapsed;
                ++flash_.elapsed;
                sparks1_.Update();
            }
            if (k >= (kind_ == kA ? 16 : 15)) sparks2_.Update();
            break;
        case kC:
            // Strike C's flash and first burst come at frame 7, while the flying bar, 9 frames
            // long, is still to be seen; the landed bar follows one frame later.
            if (k >= 7) {
                ++flash_.elapsed;
                sparks1_.Update();
            }
            if (k >= 8) ++barOrigin_.elapsed;
            if (k >= 12) sparks2_.Update();
            break;
    }
    LayerEffect::CountFrame(frame_);
}

// Turns the bar about the point at. Moving originX shifts the picture along its own length through
// that point, which is how the bar slides whatever its angles; 16 is half the cell's height.
void CLayerDrawEffect052::Strike::DrawBar(CRenderDevice& device, const D3DXVECTOR3& at,
                                          const D3DXVECTOR2& scale, float ax, float ay, float az,
                                          float originX) {
    if (texture_.IsLoaded())
        device.DrawTexture3DRotateXYZ(at, texture_, kBarCell, scale, ax, ay, az, {originX, 16, 0},
                                      255);
}

// The test is needed because elapsed runs on past the flash's 6 frames.
void CLayerDrawEffect052::Strike::DrawFlash(CRenderDevice& device) {
    if (LayerEffect::Running(flash_)) LayerEffect::DrawFlash(device, flash_.GetValue());
}

void CLayerDrawEffect052::Strike::DrawA(CRenderDevice& device) {
    // Running ends at elapsed 8, so the flying bar is gone in the frame in which the landed bar
    // appears.
    if (LayerEffect::Running(slide_))
        DrawBar(device, {275, 200, 0}, {width_.GetValue(), 1}, -4.8694687f, 0.7330383f, -5.5850539f,
                slide_.GetValue());
    // The flash belongs to the landing, as the bursts do.
    if (frame_ < 8) return;
    sparks1_.Draw(device);
    DrawBar(device, {372.9f, 220.7f, 1732.7f}, {15, 1.5f}, -1.5184364f, -0.48869219f, -1.5184364f,
            barOrigin_.GetValue());
    if (frame_ >= 16) sparks2_.Draw(device);
    DrawFlash(device);
}

void CLayerDrawEffect052::Strike::DrawB(CRenderDevice& device) {
    // Frame 8 is included, so unlike strike A the flying and the landed bar share one frame.
    if (frame_ <= 8)
        DrawBar(device, {505, 210, 0}, {width_.GetValue(), 1}, 0.83775806f, 0.85521138f, 1.6231563f,
                slide_.GetValue());
    if (frame_ < 8) return;
    sparks1_.Draw(device);
    DrawBar(device, {500, 220, 0}, {3, 1}, 1.7627826f, 0.43633232f, 1.1519173f,
            barOrigin_.GetValue());
    if (frame_ >= 15) sparks2_.Draw(device);
    DrawFlash(device);
}

// Bars and flash are drawn in blend mode 1, but the first burst is drawn after a return to mode 0,
// so the mode is switched twice on the way. The last call leaves it at 0 for the strikes and
// layers that follow.
void CLayerDrawEffect052::Strike::DrawC(CRenderDevice& device) {
    device.SetBlendMode(1);
    if (LayerEffect::Running(width_))
        DrawBar(device, {197, 270, 0}, {width_.GetValue(), 1}, 1.1519173f, 3.7350047f, -0.26179939f,
                slide_.GetValue());
    device.SetBlendMode(0);
    if (frame_ >= 7) sparks1_.Draw(device);
    device.SetBlendMode(1);
    const std::shared_ptr<IVideoCardDriver>& driver = device.GetDriver();
    // The quad below takes the raw texture pointer and sets the world matrix itself, so driver,
    // picture and buffer are all checked first.
    if (frame_ >= 8 && driver && texture_.IsLoaded() && texture_.HasTextuerBuffer()) {
        // Each matrix multiplied acts on a vertex before the ones already
        // set: scaled, turned about z, x and y, then moved.
        D3DXMATRIX m;
        D3DXMatrixTranslation(&m, 199.5f, 270.5f, 0);
        driver->SetWorldMatrix(0, &m);
        D3DXMatrixRotationY(&m, -2.4783676f);
        driver->MultiplyWorldMatrix(0, &m);
        D3DXMatrixRotationX(&m, 1.7453293f);
        driver->MultiplyWorldMatrix(0, &m);
        D3DXMatrixRotationZ(&m, -0.59341198f);
        driver->MultiplyWorldMatrix(0, &m);
        D3DXMatrixScaling(&m, 3, 1, 0);
        driver->MultiplyWorldMatrix(0, &m);
        const COLOR32 white = COLOR32::White(255);
        // The pivot's x moves from 191 to 442 over 14 frames, so the landed bar slides along its
        // length as in the other strikes.
        device.DrawTextureQuad(texture_.GetTextuerBuffer().get(), kNarrowBarCell,
                               {barOrigin_.GetValue(), 11, 0}, white, white, white, white);
    }
    if (frame_ >= 12) sparks2_.Draw(device);
    if (frame_ >= 7) DrawFlash(device);
    device.SetBlendMode(0);
}

void CLayerDrawEffect052::Strike::Draw(CRenderDevice& device) {
    switch (kind_) {
        case kA:
            DrawA(device);
            break;
        case kB:
            DrawB(device);
            break;
        case kC:
            DrawC(device);
            break;
    }
}

// Prepares the three strikes whatever the mode is; the mode just decides which of them Update and
// Draw reach. Array position, Kind and the column in ModeRow must agree.
void CLayerDrawEffect052::Init(int mode) {
    strikes_[0].Init(Strike::kA);
    strikes_[1].Init(Strike::kB);
    strikes_[2].Init(Strike::kC);
    // A mode outside the table is kept as given and runs nothing.
    mode_ = mode;
    frame_ = 0;
}

// Runs the strikes that have joined, then moves the shared counter, which halts at the mode's stop
// and freezes the strikes with it. A strike counts from its own start: in mode 3, when the counter
// reaches 25, strike B has had 5 updates and is at its frame 5.
void CLayerDrawEffect052::Update() {
    if (mode_ < 0 || mode_ > 4) return;
    const ModeRow& row = kModes[mode_];
    if (frame_ >= row.stop) return;
    for (int i = 0; i < 3; ++i)
        if (row.starts[i] >= 0 && frame_ >= row.starts[i]) strikes_[i].Update();
    ++frame_;
}

// Uses the same start test as Update, so a strike is first drawn in its untouched Init state.
void CLayerDrawEffect052::Draw(CRenderDevice& device) {
    if (mode_ < 0 || mode_ > 4) return;
    const ModeRow& row = kModes[mode_];
    // Modes 3 and 4 skip this return and keep drawing the frozen strikes after the stop.
    if (row.hidesAtStop && frame_ >= row.stop) return;
    for (int i = 0; i < 3; ++i)
        if (row.starts[i] >= 0 && frame_ >= row.starts[i]) strikes_[i].Draw(device);
}
