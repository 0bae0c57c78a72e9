// Effect 047.
#include "CLayerDrawEffect047.h"

#include "LayerEffectKeys.h"

using namespace QelSDK;

namespace {

struct Row047 {
    D3DXVECTOR3 position;
    RECT cell;
};
// One row per frame: where the piece goes and which cut of the sheet it shows. The cuts differ in
// size, so a position and its cell belong together.
const Row047 kRows[11] = {
    {{595, 80, 0}, {1, 1, 15, 45}},        {{587, 104, 0}, {15, 1, 47, 103}},
    {{572, 124, 0}, {47, 1, 103, 125}},    {{570, 146, 0}, {103, 1, 168, 147}},
    {{558, 234, 0}, {1, 150, 82, 396}},    {{551, 275, 0}, {82, 150, 165, 425}},
    {{542, 323, 0}, {1, 450, 90, 774}},    {{527, 386, 0}, {100, 450, 197, 836}},
    {{505, 480, 0}, {200, 500, 315, 980}}, {{377, 480, 0}, {400, 1, 612, 481}},
    {{0, 480, 0}, {351, 500, 913, 981}},
};

}  // namespace

int CLayerDrawEffect047::Init() {
    parts_.Load("adv\\effect\\047\\Parts01.png");
    frame_ = 0;
    return 0;
}

// The counter is the sole state that moves; the picture follows from it alone.
void CLayerDrawEffect047::Update() { LayerEffect::CountFrame(frame_); }

void CLayerDrawEffect047::Draw(CRenderDevice& device) {
    // The 11 rows answer to frames 0 to 10; from frame 11 on the counter runs past the table.
    if (frame_ < 0 || frame_ > 10 || !parts_.IsLoaded()) return;
    const Row047& r = kRows[frame_];
    device.DrawTexture3D(r.position, parts_, r.cell, {0, 0, 0}, 255);
}
