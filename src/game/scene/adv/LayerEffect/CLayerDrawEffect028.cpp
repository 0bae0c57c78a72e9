// Effect 028.
#include "CLayerDrawEffect028.h"

#include "LayerEffectKeys.h"
#include "LayerEffectZoom.h"

using namespace QelSDK;
using LayerEffect::SetKeys;
using LayerEffect::ZoomLayer;

namespace {

// Plays a nine-layer zoom sequence whose pictures belong to the instance but whose tracks come
// from one shared set. Init must run first, since it fills that set; Update then steps it, and
// Draw pairs table row i with byte track i and passes the two float tracks to every layer. These
// two factors stretch a 160 by 120 cell to 641 by 481, one pixel more than the plain 4 gives each
// way.
constexpr float kWide = 4.00625f, kTall = 4.0083332f;
// Row order is paint order, and the row number also picks the byte track, so moving a row means
// moving its keys in Init too.
const ZoomLayer kLayers[9] = {
    {ZoomLayer::kP1, -1, {0, 0, 160, 120}, {320, 240, 0}, {80, 60, 0}, 4, 4, false},
    {ZoomLayer::kP1, 1, {170, 0, 330, 120}, {320, 240, 0}, {80, 60, 0}, kWide, kTall, true},
    {ZoomLayer::kP2, 0, {0, 0, 640, 480}, {320, 240, 0}, {320, 240, 0}, 1, 1, true},
    {ZoomLayer::kP2, 1, {0, 0, 640, 480}, {320, 240, 0}, {320, 240, 0}, 1, 1, true},
    {ZoomLayer::kP1, 1, {340, 0, 500, 120}, {320, 240, 0}, {80, 60, 0}, kWide, kTall, true},
    {ZoomLayer::kMesh, 0, {}, {}, {}, 1, 1, false},
    {ZoomLayer::kSquare, 0, {}, {}, {}, 1, 1, false},
    {ZoomLayer::kP1, 1, {0, 130, 160, 250}, {320, 240, 0}, {80, 60, 0}, kWide, kTall, true},
    {ZoomLayer::kP1, 1, {170, 130, 330, 250}, {320, 240, 0}, {80, 60, 0}, 4, 4, false},
};

}  // namespace

int CLayerDrawEffect028::Init() {
    p1_.Load("adv\\effect\\028\\parts01.png");
    p2_.Load("adv\\effect\\028\\parts02.png");
    frame_ = 0;
    // A reference, so the keys go into the shared set itself; an Init here also restarts the
    // sequence for any other live instance.
    LayerEffect::Effect028Tracks& t = LayerEffect::GetEffect028Tracks();
    SetKeys(t.floats[0], {{0.17f, 0}, {0.17f, 20}, {0.291f, 2}, {1.0f, 4}});
    SetKeys(t.floats[1], {{1.0f, 0}, {1.0f, 20}, {27.48f, 24}});
    SetKeys(t.bytes[0], {{255, 0}, {255, 90}, {0, 14}});
    SetKeys(t.bytes[1], {{0, 8}, {255, 14}, {0, 66}});
    SetKeys(t.bytes[2], {{0, 4}, {255, 26}, {255, 10}, {0, 18}});
    SetKeys(t.bytes[3], {{0, 22}, {255, 8}, {191, 22}, {0, 14}});
    SetKeys(t.bytes[4], {{0, 24}, {255, 6}, {0, 22}});
    // The mesh is gone at 20 + 8 + 2 = 30 frames, well before its scale stops growing at 20 + 24 =
    // 44.
    SetKeys(t.bytes[5], {{255, 0}, {255, 20}, {198, 8}, {0, 2}});
    SetKeys(t.bytes[6], {{255, 0}, {255, 4}, {0, 4}});
    SetKeys(t.bytes[7], {{0, 24}, {255, 6}, {0, 14}});
    SetKeys(t.bytes[8], {{0, 12}, {255, 24}, {0, 58}});
    return 0;
}

void CLayerDrawEffect028::Update() {
    LayerEffect::Effect028Tracks& t = LayerEffect::GetEffect028Tracks();
    // With two live instances the set moves two steps per round of updates, so a 20-frame hold
    // passes in 10 rounds.
    for (CFloatKeyTrack& f : t.floats) f.Step();
    for (CByteKeyTrack& b : t.bytes) b.Step();
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect028::Draw(CRenderDevice& device) {
    const LayerEffect::Effect028Tracks& t = LayerEffect::GetEffect028Tracks();
    for (int i = 0; i < 9; ++i)
        LayerEffect::DrawZoomLayer(device, kLayers[i], t.bytes[i].GetValue(), p1_, p2_,
                                   t.floats[0].GetValue(), t.floats[1].GetValue(),
                                   LayerEffect::GetScreenMesh2());
}
