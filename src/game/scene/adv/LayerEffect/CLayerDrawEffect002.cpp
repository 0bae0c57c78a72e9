// Effect 002.
#include "CLayerDrawEffect002.h"

#include "LayerEffectMistRows.h"
#include "LayerEffectTail.h"

using namespace QelSDK;

namespace {

// Three tails start at frames 0, 5 and 10, each with its own timer and mist, and the rings and
// flashes follow from tables. Everything is placed on one frame counter. Init loads the pictures
// and resets the counter, Update moves timers and mists on before raising it, and Draw reads the
// tables against it. At Draw a started tail's timer therefore equals the frame minus its start.
constexpr int kStart[3] = {0, 5, 10};
// Tail i runs from point i to point i + 1, so each one starts where the one before ended.
constexpr D3DXVECTOR3 kPath[4] = {
    {564, 482, -7}, {339, 230, -357}, {312, 301, -335}, {315.2f, 238.1f, -412.5f}};
// Timer values 0 to 9 pick these picture cells; value 3 shows cell 4, and cells 2, 8 and 10 are
// passed over.
constexpr int kCells[10] = {0, 1, 3, 4, 5, 6, 7, 9, 11, 12};
struct Ring {
    int first, last;
    D3DXVECTOR3 position;
    float scale;
};
constexpr Ring kRings[3] = {
    {5, 8, {468, 175, 0}, 1.5f}, {12, 15, {288, 520, 0}, 4}, {19, 22, {-50, -30, 0}, 8}};
constexpr unsigned char kFlash[27] = {0,  0,  0,  0,  0, 80, 80, 0, 0, 0, 0, 80, 80, 0,
                                      0,  0,  0, 80, 80, 40, 40, 0, 0, 0, 0, 0,  0};

}  // namespace

void CLayerDrawEffect002::Init() {
    tail_.Load(LayerEffect::kTailPicture);
    ring_.Load(LayerEffect::kRingPicture);
    for (int i = 0; i < 3; ++i) {
        tailTimer_[i] = {0, 10, 10, 0};
        mist_[i].Init(LayerEffect::kMist002[i]);
    }
    frame_ = 0;
}

void CLayerDrawEffect002::Update() {
    for (int i = 0; i < 3; ++i) {
        if (frame_ >= kStart[i]) ++tailTimer_[i].elapsed;
        if (frame_ >= kStart[i] + 3) mist_[i].Update();
    }
    ++frame_;
}

void CLayerDrawEffect002::Draw(CRenderDevice& device) {
    const int n = frame_;
    device.SetBlendMode(1);
    for (int i = 0; i < 3; ++i) {
        if (kStart[i] > n) continue;
        const CLinearValue<int>& timer = tailTimer_[i];
        if (timer.elapsed < timer.frames) {
            int k = timer.GetValue();
            if (k >= 0 && k < 10)
                LayerEffect::DrawTailStrip(device, tail_, kPath[i], kPath[i + 1], 3.2f, kCells[k],
                                           LayerEffect::kTailRows001);
        }
        // Mist updates begin 3 frames after the start but show from 7, so a burst has had four
        // updates when first drawn.
        if (kStart[i] + 7 <= n) mist_[i].Draw(device);
    }
    if (ring_.IsLoaded())
        for (const Ring& r : kRings)
            if (r.first <= n && n <= r.last)
                device.DrawTexture3DScale(r.position, ring_, RECT{0, 0, 128, 128},
                                          {r.scale, r.scale}, {64, 64, 0}, 255);
    device.SetBlendMode(0);
    // The range test keeps n inside the 27 entries, since the counter runs on after the effect is
    // over.
    if (n >= 0 && n < 27 && kFlash[n] != 0) LayerEffect::DrawFlash(device, kFlash[n]);
}
