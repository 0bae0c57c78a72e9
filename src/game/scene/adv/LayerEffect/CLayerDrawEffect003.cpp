// Effect 003.
#include "CLayerDrawEffect003.h"

#include "LayerEffectMistRows.h"
#include "LayerEffectTail.h"

using namespace QelSDK;

namespace {

// Tails start at frames 0, 10 and 20 and are shown with rings, mist and flashes. Init turns the
// mode into a first frame, and Allowed picks the streams by mode. Update and Draw apply the same
// tests to a stream, so one that is not drawn is not advanced either. All timing hangs on one
// frame counter, which Init sets and Update raises last.
constexpr int kStart[3] = {0, 10, 20};
struct Stream {
    D3DXVECTOR3 from, to;
    float width;
};
constexpr Stream kStreams[3] = {
    {{-10, 400, 0}, {318.6f, 237.1f, -411.1f}, 10},
    {{120, -10, 0}, {370.6f, 325.9f, -297.5f}, 120},
    {{640, 420, 0}, {313.8f, 238.5f, -413.5f}, 5},
};
struct Ring {
    int first, last;
    D3DXVECTOR3 position;
};
constexpr Ring kRings[3] = {{6, 8, {650, -20, 0}}, {16, 18, {650, 490, 0}}, {26, 28, {-50, 120, 0}}};

unsigned char FlashAlpha(int n) {
    if (n == 7 || n == 8 || n == 16 || n == 17 || n == 26 || n == 27) return 153;
    if (n == 28 || n == 29) return 85;
    return 0;
}

}  // namespace

void CLayerDrawEffect003::Init(int mode) {
    tail_.Load(LayerEffect::kTailPicture);
    ring_.Load(LayerEffect::kRingPicture);
    mode_ = mode >= 0 && mode <= 5 ? mode : 0;
    for (int i = 0; i < 3; ++i) {
        cell_[i] = 0;
        mist_[i].Init(LayerEffect::kMist003[i]);
    }
    // A stream that starts before this frame is left out, not caught up: mode 1 begins at 10 and
    // shows only streams 1 and 2.
    start_ = (mode_ == 1 || mode_ == 4) ? 10 : (mode_ == 2 || mode_ == 5) ? 20 : 0;
    frame_ = start_;
}

bool CLayerDrawEffect003::Allowed(int stream) const {
    return mode_ <= 2 || stream == mode_ - 3;
}

void CLayerDrawEffect003::Update() {
    for (int i = 0; i < 3; ++i) {
        if (!Allowed(i) || kStart[i] < start_ || kStart[i] > frame_) continue;
        ++cell_[i];
        if (kStart[i] + 4 <= frame_) mist_[i].Update();
    }
    ++frame_;
}

void CLayerDrawEffect003::Draw(CRenderDevice& device) {
    const int n = frame_;
    device.SetBlendMode(1);
    for (int i = 0; i < 3; ++i) {
        if (!Allowed(i) || kStart[i] < start_ || kStart[i] > n) continue;
        const Stream& s = kStreams[i];
        // The cell number rises by one per update from the stream's start, so stream 1 is seen at
        // frames 10 to 23.
        if (cell_[i] < 14)
            LayerEffect::DrawTailStrip(device, tail_, s.from, s.to, s.width, cell_[i],
                                       LayerEffect::kTailRows001);
        if (kStart[i] + 6 <= n) mist_[i].Draw(device);
    }
    if (ring_.IsLoaded())
        for (int j = 0; j < 3; ++j) {
            const Ring& r = kRings[j];
            if (Allowed(j) && start_ <= r.first && r.first <= n && n <= r.last)
                device.DrawTexture3DScale(r.position, ring_, RECT{0, 0, 128, 128}, {12, 12},
                                          {64, 64, 0}, 255);
        }
    device.SetBlendMode(0);
    if (n <= 35) {
        // Halved in whole numbers, 153 becomes 76 and 85 becomes 42.
        unsigned char alpha = FlashAlpha(n) / 2;
        // Mode 3 plays stream 0 alone, so the flashes from frame 16 on, which go with the later
        // streams, are dropped.
        bool cut = (mode_ == 3 && n > 8) || (mode_ == 4 && n > 16);
        if (alpha != 0 && !cut) LayerEffect::DrawFlash(device, alpha);
    }
}
