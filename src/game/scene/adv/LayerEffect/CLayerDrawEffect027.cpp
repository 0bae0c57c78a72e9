// Effect 027.
#include "CLayerDrawEffect027.h"

#include "LayerEffectKeys.h"
#include "LayerEffectZoom.h"

using namespace QelSDK;
using LayerEffect::SetKeys;
using LayerEffect::ZoomLayer;

namespace {

// Plays a zoom sequence by pairing this fixed table of eight layers with eight alpha tracks and
// two scale tracks shared by the whole set. Init loads both pictures and restarts the tracks,
// Update steps them together, and Draw hands row i with track i to the common layer routine. Row
// order is paint order, and a new row needs its own track and a higher loop bound in Draw. The 256
// by 192 cells at 2.5 and the 320 by 128 strip at 2 by 3.75 all come to 640 by 480.
const ZoomLayer kLayers[8] = {
    {ZoomLayer::kP1, -1, {192, 384, 512, 512}, {0, 480, 0}, {0, 0, 0}, 2.0f, 3.75f, false},
    {ZoomLayer::kP1, 1, {0, 0, 256, 192}, {320, 240, 0}, {128, 96, 0}, 2.5f, 2.5f, true},
    {ZoomLayer::kP2, 1, {0, 0, 640, 480}, {320, 240, 0}, {320, 240, 0}, 1, 1, true},
    {ZoomLayer::kP1, 1, {0, 192, 256, 384}, {320, 240, 0}, {128, 96, 0}, 2.5f, 2.5f, true},
    {ZoomLayer::kMesh, 0, {}, {}, {}, 1, 1, false},
    {ZoomLayer::kSquare, 0, {}, {}, {}, 1, 1, false},
    {ZoomLayer::kP2, 1, {0, 0, 640, 480}, {320, 240, 0}, {320, 240, 0}, 1, 1, true},
    {ZoomLayer::kP1, 1, {256, 192, 512, 384}, {320, 240, 0}, {128, 96, 0}, 2.5f, 2.5f, true},
};

}  // namespace

int CLayerDrawEffect027::Init() {
    p1_.Load("adv\\effect\\027\\parts01.png");
    p2_.Load("adv\\effect\\027\\parts02.png");
    frame_ = 0;
    SetKeys(zoom_, {{0.17f, 0}, {0.17f, 20}, {0.291f, 2}, {1.0f, 4}});
    // Both scales hold for 20 frames and start moving together; the zoom is done at 26, the mesh
    // at 44.
    SetKeys(meshScale_, {{1.0f, 0}, {1.0f, 20}, {27.48f, 24}});
    SetKeys(layers_[0], {{255, 0}, {255, 54}, {0, 45}});
    SetKeys(layers_[1], {{0, 20}, {255, 10}, {0, 45}});
    SetKeys(layers_[2], {{0, 4}, {255, 26}, {255, 8}, {0, 22}});
    SetKeys(layers_[3], {{0, 24}, {76, 6}, {0, 22}});
    // The mesh is fully faded at 20 + 8 + 2 + 12 = 42 frames, 2 before its growth ends, so its
    // final size is not seen.
    SetKeys(layers_[4], {{255, 0}, {255, 20}, {198, 8}, {178, 2}, {0, 12}});
    SetKeys(layers_[5], {{255, 0}, {255, 4}, {0, 4}});
    SetKeys(layers_[6], {{0, 26}, {255, 4}, {0, 12}});
    SetKeys(layers_[7], {{0, 24}, {255, 6}, {0, 12}});
    return 0;
}

void CLayerDrawEffect027::Update() {
    zoom_.Step();
    meshScale_.Step();
    for (CByteKeyTrack& t : layers_) t.Step();
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect027::Draw(CRenderDevice& device) {
    for (int i = 0; i < 8; ++i)
        LayerEffect::DrawZoomLayer(device, kLayers[i], layers_[i].GetValue(), p1_, p2_,
                                   zoom_.GetValue(), meshScale_.GetValue(),
                                   LayerEffect::GetScreenMesh1());
}
