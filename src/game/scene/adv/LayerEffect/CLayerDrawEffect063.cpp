// Effect 063.
#include "CLayerDrawEffect063.h"

#include <algorithm>

#include "QelSDK/Auxiliary/QelRandom.h"

using namespace QelSDK;

// Update picks the window and steps the opacity while Draw only reads them, so drawing twice
// without an update repeats the same picture.
int CLayerDrawEffect063::Init(std::uint8_t from, std::uint8_t to, int frames) {
    noise_.Load("adv\\effect\\063\\Parts01.bmp");
    opacity_ = {from, to, std::max(frames, 0), 0};
    x0_ = y0_ = 0;
    return 0;
}

void CLayerDrawEffect063::Update() {
    // 384 is 1024 - 640 and 544 is 1024 - 480, so even the furthest window ends at the picture's
    // edge.
    x0_ = RandRange(0, 384);
    y0_ = RandRange(0, 544);
    opacity_.Step();
}

void CLayerDrawEffect063::Draw(CRenderDevice& device) {
    if (!noise_.IsLoaded()) return;
    device.DrawTexture3D({0, 480, 0}, noise_, RECT{x0_, y0_, x0_ + 640, y0_ + 480}, {0, 0, 0},
                         opacity_.GetValue());
}
