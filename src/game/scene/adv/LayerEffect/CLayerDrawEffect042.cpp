// Effect 042.
#include "CLayerDrawEffect042.h"

using namespace QelSDK;

// Loops an animation from a sheet of 128 x 128 cells between a still background and two
// alternating overlays. Update advances the animation and rolls the shake that Draw adds to the
// animated cell and to one small piece above it.
int CLayerDrawEffect042::Init() {
    sheet_.Load("adv\\effect\\042\\parts01.png");
    parts_.Load("adv\\effect\\042\\parts02.png");
    frame_ = 0;
    shake_.Clear();
    channel_ = {0, 15, 30, 0};
    loops_ = 0;
    return 0;
}

void CLayerDrawEffect042::Update() {
    // Wraps at 30 before the channel reaches its target, so the value stays below 15 and the
    // animation restarts from 0.
    if (++channel_.elapsed >= 30) {
        channel_.elapsed = 0;
        ++loops_;
    }
    // Rolls a new offset on frames 0 and 1 of every four and holds the last one on frames 2 and 3.
    if ((frame_ & 2) == 0) shake_.Roll(10, 10);
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect042::Draw(CRenderDevice& device) {
    const int c = frame_;
    const int k = channel_.GetValue();
    const float sx = shake_.x, sy = shake_.y, sz = shake_.z;
    if (parts_.IsLoaded())
        device.DrawTexture3DScale({320, 240, 0}, parts_, {0, 0, 320, 240}, {2.3f, 2.3f},
                                  {160, 120, 0}, 255);
    if (sheet_.IsLoaded() && k >= 0 && k < 16) {
        // The sheet has four cells per row: k = 10 gives left = 256, top = 256.
        const int left = (k % 4) * 128, top = (k / 4) * 128;
        device.DrawTexture3D({320 + sx, 240 + sy, sz}, sheet_, {left, top, left + 128, top + 128},
                             {64, 64, 0}, 255);
    }
    if (parts_.IsLoaded())
        device.DrawTexture3DScale({334 + sx, 102 + sy, sz}, parts_, {321, 0, 416, 96}, {2, 2},
                                  {48, 48, 0}, 255);
    device.SetBlendMode(1);
    if (parts_.IsLoaded()) {
        // Both cells end up 736 x 552, so the overlays swap in place; the first is drawn faintly,
        // with alpha 25.
        if ((c / 2) & 1)
            device.DrawTexture3DScale({320, 240, 0}, parts_, {320, 96, 480, 216}, {4.6f, 4.6f},
                                      {80, 60, 0}, 25);
        else
            device.DrawTexture3DScale({320, 240, 0}, parts_, {0, 256, 320, 496}, {2.3f, 2.3f},
                                      {160, 120, 0}, 255);
    }
    device.SetBlendMode(0);
}
