// Effect 025.
#include "CLayerDrawEffect025.h"

#include "LayerEffectKeys.h"

using namespace QelSDK;
using LayerEffect::SetKeys;

// Slides two large pieces of one sheet into view, fades three more in over them and ends in white,
// all from key tracks. Init writes each track as pairs of value and frame count, Update steps them
// together, and Draw only samples them. The order of events rests on the sums of the counts: the
// second piece leaves at 30 frames, the first at 38, the fades begin at 42, 54 and 56, the white
// at 60.
int CLayerDrawEffect025::Init() {
    parts_.Load("adv\\effect\\025\\parts01.png");
    frame_ = 0;
    SetKeys(x1_, {{933, 0}, {933, 38}, {787, 2}, {277, 4}});
    SetKeys(y1_, {{-223, 0}, {-223, 38}, {-146, 2}, {147, 4}});
    SetKeys(s1_, {{2.41f, 0}, {2.41f, 40}, {2.915f, 10}});
    SetKeys(x2_, {{659, 0}, {659, 30}, {571, 2}, {282, 2}, {243, 14}});
    SetKeys(y2_, {{870, 0}, {870, 30}, {695, 2}, {189, 2}, {102, 14}});
    // Radians: -6 degrees, level, then 4 degrees. The turn starts 2 frames after the slide but
    // ends with it, as 32 + 2 + 14 and 30 + 2 + 2 + 14 both give 48.
    SetKeys(r2_, {{-0.1047198f, 0}, {-0.1047198f, 32}, {0, 2}, {0.0698132f, 14}});
    SetKeys(a3_, {{0, 0}, {0, 42}, {255, 4}});
    SetKeys(a4_, {{0, 0}, {0, 54}, {255, 6}});
    SetKeys(a5_, {{0, 0}, {0, 56}, {255, 4}});
    SetKeys(white_, {{0, 0}, {0, 60}, {255, 4}});
    return 0;
}

void CLayerDrawEffect025::Update() {
    for (CFloatKeyTrack* t : {&x1_, &y1_, &s1_, &x2_, &y2_, &r2_}) t->Step();
    for (CByteKeyTrack* t : {&a3_, &a4_, &a5_, &white_}) t->Step();
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect025::Draw(CRenderDevice& device) {
    const bool loaded = parts_.IsLoaded();
    auto piece = [&](const D3DXVECTOR3& at, const RECT& cell, float s, const D3DXVECTOR3& origin,
                     std::uint8_t alpha) {
        if (loaded && alpha != 0) device.DrawTexture3DScale(at, parts_, cell, {s, s}, origin, alpha);
    };
    device.SetBlendMode(1);
    piece({x1_.GetValue(), y1_.GetValue(), 0}, {0, 330, 304, 510}, s1_.GetValue(), {152, 90, 0},
          255);
    if (loaded)
        device.DrawTexture3DRotateScale({x2_.GetValue(), y2_.GetValue(), 0}, parts_,
                                        {0, 0, 390, 278}, {3.0145f, 3.0145f}, r2_.GetValue(),
                                        {0, 0, 1}, {115, 139, 0}, 255);
    piece({163, 183, 0}, {310, 330, 398, 394}, 4.82f, {44, 32, 0}, a3_.GetValue());
    device.SetBlendMode(0);
    piece({201, 183, 0}, {340, 200, 491, 318}, 6.52f, {81.9f, 49.2f, 0}, a4_.GetValue());
    device.SetBlendMode(1);
    piece({264, 197, 0}, {280, 0, 510, 192}, 4.82f, {115, 96, 0}, a5_.GetValue());
    device.SetBlendMode(0);
    // Drawn last to cover the pieces, and outside the loaded test, so the white still comes when
    // the picture failed to load.
    if (const std::uint8_t w = white_.GetValue(); w != 0) LayerEffect::DrawFlash(device, w);
}
