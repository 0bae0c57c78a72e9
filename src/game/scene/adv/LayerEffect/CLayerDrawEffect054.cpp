// Effect 054.
#include "CLayerDrawEffect054.h"

#include <algorithm>
#include <iterator>

#include "LayerEffectKeys.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Auxiliary/QelText.h"

using namespace QelSDK;

namespace {

// The eye opening, one cell every 8 frames.
constexpr RECT kEyes[11] = {{250, 0, 320, 70},    {320, 0, 390, 70},   {390, 0, 460, 70},
                            {160, 80, 230, 150},  {230, 80, 300, 150}, {300, 80, 370, 150},
                            {370, 80, 440, 150},  {440, 80, 510, 150}, {160, 150, 230, 220},
                            {230, 150, 300, 220}, {300, 150, 370, 220}};
// Taken from the table, so the clamp in EyeCell follows when cells are added or removed.
constexpr int kLastEye = static_cast<int>(std::size(kEyes)) - 1;

// The sparks, one cell every 8 frames.
constexpr RECT kSparks[8] = {{321, 280, 405, 325}, {411, 280, 495, 325}, {321, 330, 405, 375},
                             {411, 330, 495, 375}, {321, 380, 405, 425}, {411, 380, 495, 425},
                             {321, 430, 405, 475}, {411, 430, 495, 475}};

// 128 x 128, which is why each ring is drawn about the origin (64, 64).
constexpr RECT kRing = {370, 150, 498, 278};

// The white flashes: short bursts after the blackout.
constexpr CByteKeyTrack::Key kFlash[] = {
    {0, 152}, {255, 0}, {0, 6},   {0, 18},  {255, 1}, {255, 2}, {30, 1},  {0, 16},  {255, 0},
    {255, 2}, {0, 0},   {0, 2},   {255, 0}, {255, 2}, {30, 0},  {0, 8},   {255, 0}, {255, 2},
    {30, 0},  {0, 22},  {255, 0}, {255, 2}, {0, 0},   {0, 2},   {255, 0}, {255, 2}, {30, 0},
    {0, 8},   {255, 0}, {255, 2}, {30, 0},  {0, 8},   {255, 0}, {255, 2}, {0, 0},   {0, 2},
    {255, 0}, {255, 2}, {30, 0},  {0, 4},   {255, 0}, {255, 2}, {30, 0},  {0, 14},  {255, 0},
    {255, 2}, {30, 0},  {0, 12},  {255, 0}, {255, 2}, {30, 0},  {0, 4},   {255, 0}, {255, 2},
    {30, 0},  {0, 8},   {255, 12}};
// The frame counts add up along the table, so a key lost or added would shift the flashes after
// it.
static_assert(std::size(kFlash) == 57);

}  // namespace

// Counter 190 with start 174 gives 16 / 8 = 2, the third cell. A counter before the start would
// give a negative index and is held to 0.
int CLayerDrawEffect054::EyeCell(int counter, int start) {
    // The eye's fade outlasts the table by a frame: (262 - 174) / 8 is 11.
    return std::clamp((counter - start) / 8, 0, kLastEye);
}

void CLayerDrawEffect054::Init() {
    parts_.Load("adv\\effect\\054\\Parts01.png");
    blue_.Load(SJIS("adv\\effect\\汎用青Oグラデ.png"));
    // Update adds to the offset during the walk, so it must be reset here or a second Init would
    // start off centre.
    drift_.Clear();
    frame_ = 0;
    using LayerEffect::SetKeys;
    SetKeys(background_, {{79, 0}, {79, 46}, {255, 70}});
    // A key with 0 frames is a jump: both sizes stay 0 until frame 140 and then appear at once.
    // Draw multiplies them, and both come to rest on frame 340.
    SetKeys(sizeA_, {{0, 140}, {0.975f, 0}, {0.975f, 54}, {1.3f, 146}});
    SetKeys(sizeB_, {{0, 140}, {0.67f, 0}, {0.67f, 8}, {4.435f, 26}, {4.728f, 136}, {6.938f, 30}});
    // The second eye runs 4 frames behind the first; they are gone on frames 262 and 266. The
    // starts 174 and 178 are repeated in Draw and must change together with these keys.
    SetKeys(eye1_, {{0, 174}, {255, 0}, {255, 76}, {0, 12}});
    SetKeys(eye2_, {{0, 178}, {255, 0}, {255, 76}, {0, 12}});
    SetKeys(ring1Size_, {{1.186f, 154}, {12.1f, 48}});
    SetKeys(ring1Alpha_, {{0, 154}, {255, 17}, {255, 17}, {0, 14}});
    // Rise, size and alpha of a ring end together: 212 + 80 = 212 + 66 + 14 = 292 here and 258 for
    // ring 3, which therefore comes first.
    SetKeys(ring2Rise_, {{0, 212}, {57, 80}});
    SetKeys(ring2Size_, {{4.39f, 212}, {4.36f, 80}});
    SetKeys(ring2Alpha_, {{0, 212}, {255, 66}, {0, 14}});
    SetKeys(ring3Rise_, {{0, 178}, {49, 80}});
    SetKeys(ring3Size_, {{4.39f, 178}, {4.36f, 80}});
    SetKeys(ring3Alpha_, {{0, 178}, {255, 66}, {0, 14}});
    // Full size is reached on frame 167; the ring then holds until 172, where the last key cuts it
    // off without a fade.
    SetKeys(ring4Size_, {{0, 150}, {1, 1}, {11.44f, 16}});
    SetKeys(ring4Alpha_, {{0, 150}, {255, 4}, {255, 18}, {0, 0}});
    SetKeys(glow_, {{0, 132}, {255, 30}});
    // The last key is 255, reached on frame 326, so the flash does not end dark but stays at full
    // from there on.
    flash_.SetKeys(kFlash, static_cast<int>(std::size(kFlash)));
    SetKeys(blueAlpha_, {{0, 150}, {155, 1}, {255, 8}});
}

void CLayerDrawEffect054::Update() {
    // Draw compares the counter with frames that are also written into the keys, so each track
    // must step once per update along with it. A track left out of these lists would never leave
    // its first key.
    for (CByteKeyTrack* t : {&background_, &eye1_, &eye2_, &ring1Alpha_, &ring2Alpha_, &ring3Alpha_,
                             &ring4Alpha_, &glow_, &flash_, &blueAlpha_})
        t->Step();
    for (CFloatKeyTrack* t : {&sizeA_, &sizeB_, &ring1Size_, &ring2Rise_, &ring2Size_, &ring3Rise_,
                              &ring3Size_, &ring4Size_})
        t->Step();
    // The blackout hides the change of motion: the last walked offset belongs to counter 150 and
    // the first shaken one to 151, and neither is drawn.
    if (frame_ < 150) {
        // A slow walk: each step -1, 0 or 1.
        drift_.x += static_cast<float>(RandRange(-1, 2));
        // RandRange leaves out its upper bound. In 150 updates the walk can stray by 150 at most
        // on each axis.
        drift_.y += static_cast<float>(RandRange(-1, 2));
    } else {
        // The shaking after the blackout.
        drift_.Roll(10, 15);
    }
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect054::DrawEye(CRenderDevice& device, const CByteKeyTrack& alpha,
                                  int start) const {
    // An eye is left out before its start and once its fade has run out. Its scale follows sizeB_
    // alone, whereas the cell behind it also follows sizeA_.
    if (frame_ < start || alpha.IsEnd()) return;
    const float s = sizeB_.GetValue() * 2.2f;
    device.DrawTexture3DScale(drift_.At(320, 70), parts_, kEyes[EyeCell(frame_, start)], {s, s},
                              {35, 35, 0}, alpha.GetValue());
}

void CLayerDrawEffect054::Draw(CRenderDevice& device) {
    const int c = frame_;
    // Leaving here also skips the flash and the blue glow, so the effect adds nothing at all on
    // these two frames.
    if (c == 150 || c == 151) return;  // the blackout
    const float x = drift_.x, y = drift_.y, z = drift_.z;
    if (parts_.IsLoaded()) {
        // 160 x 120 at 4.411 covers about 706 x 529, some 32 and 24 more than half a 640 x 480
        // screen on each side, which leaves room for the drift.
        device.DrawTexture3DScale({x + 320, y + 240, z}, parts_, RECT{0, 0, 160, 120},
                                  {4.411f, 4.411f}, {80, 60, 0}, background_.GetValue());
        device.SetBlendMode(1);
        if (c >= 140) {
            const float s = sizeA_.GetValue() * sizeB_.GetValue() * 2.3f;
            device.DrawTexture3DScale({x + 312, y + 70, z}, parts_, RECT{170, 0, 250, 80}, {s, s},
                                      {40, 38, 0}, 255);
        }
        device.SetBlendMode(0);
        // The later eye is drawn over the earlier one and lags behind it: on counter 184 the first
        // shows cell 1 and the second still cell 0.
        DrawEye(device, eye1_, 174);
        DrawEye(device, eye2_, 178);
        // The first cell stands alone until the eyes start to open. Counter 174 is included on
        // both sides, so there is no frame without an eye.
        if (c >= 140 && c <= 174) {
            const float s = sizeB_.GetValue() * 2.2f;
            device.DrawTexture3DScale({x + 315.4f, y + 70, z}, parts_, kEyes[0], {s, s},
                                      {35, 35, 0}, 255);
        }
        device.SetBlendMode(1);
        // Turned 84 degrees about x, so the round cell is seen as a flat ellipse. The two rings
        // below are turned 80 degrees and look slightly fuller.
        if (ring1Alpha_.GetValue() != 0) {
            const float s = ring1Size_.GetValue() * 1.1f;
            device.DrawTexture3DRotateScale({x + 307, y + 220, z}, parts_, kRing, {s, s},
                                            1.4660766f, {1, 0, 0}, {64, 64, 0},
                                            ring1Alpha_.GetValue());
        }
        const struct {
            const CFloatKeyTrack &rise, &size;
            const CByteKeyTrack& alpha;
        } rising[2] = {{ring2Rise_, ring2Size_, ring2Alpha_},
                       {ring3Rise_, ring3Size_, ring3Alpha_}};
        for (const auto& r : rising)
            if (r.alpha.GetValue() != 0) {
                const float s = r.size.GetValue() * 1.1f;
                device.DrawTexture3DRotateScale({x + 307, r.rise.GetValue() + 280 + y, z}, parts_,
                                                kRing, {s, s}, 1.3962634f, {1, 0, 0}, {64, 64, 0},
                                                r.alpha.GetValue());
            }
        if (ring4Alpha_.GetValue() != 0) {
            const float s = ring4Size_.GetValue() * 1.1f;
            device.DrawTexture3DScale({x + 323, y + 100, z}, parts_, kRing, {s, s}, {64, 64, 0},
                                      ring4Alpha_.GetValue());
        }
        device.SetBlendMode(0);
        // This cell and the one drawn from counter 147 overlap up to 155, so the change from one
        // to the other leaves no gap around the blackout.
        if (c < 156)
            device.DrawTexture3DScale({x + 320, y + 230, z}, parts_, RECT{0, 220, 320, 330},
                                      {4.147f, 4.147f}, {160, 0, 0}, 255);
        device.SetBlendMode(1);
        if (glow_.GetValue() != 0)
            device.DrawTexture3DScale({x + 320, y + 240, z}, parts_, RECT{0, 130, 80, 190},
                                      {8.811f, 8.811f}, {40, 30, 0}, glow_.GetValue());
        device.SetBlendMode(0);
        if (c > 146)
            device.DrawTexture3DScale({x + 320, y + 150, z}, parts_, RECT{0, 350, 320, 460},
                                      {4.147f, 4.147f}, {160, 0, 0}, 255);
        const struct {
            int start;
            float y, scale;
        } sparks[3] = {{146, 110, 8.294f}, {148, 110, 8.294f}, {172, 130, 16.302f}};
        // 64 frames at 8 per cell use the table exactly: 63 / 8 is 7, the last cell, and one frame
        // more would read past it.
        for (const auto& s : sparks)
            if (c >= s.start && c <= s.start + 63)
                device.DrawTexture3DScale({x + 330, y + s.y, z}, parts_, kSparks[(c - s.start) / 8],
                                          {s.scale, s.scale}, {42, 22, 0}, 255);
    }
    // The flash and the blue glow do not use the parts sheet, so they are drawn even when it
    // failed to load.
    if (flash_.GetValue() != 0) LayerEffect::DrawFlash(device, flash_.GetValue());
    if (blueAlpha_.GetValue() != 0 && blue_.IsLoaded()) {
        device.SetBlendMode(1);
        device.DrawTexture3DScale({x + 320, y + 240, z}, blue_, RECT{0, 0, 256, 256},
                                  {4.334f, 4.334f}, {128, 128, 0}, blueAlpha_.GetValue());
        device.SetBlendMode(0);
    }
}
