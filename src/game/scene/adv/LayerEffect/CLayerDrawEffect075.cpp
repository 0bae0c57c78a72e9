// Effect 075.
#include "CLayerDrawEffect075.h"

using namespace QelSDK;

namespace {

struct StampCell {
    // Where the stamp goes on the screen; cell is the 120 x 120 part of the stamp sheet that is
    // cut out for it.
    float x, y;
    RECT cell;
};
// Stamp k at column k % 3, row k / 3 of the card.
const StampCell kStamps[9] = {
    {150, 50, {0, 0, 120, 120}},      {260, 50, {120, 0, 240, 120}},
    {372, 50, {240, 0, 360, 120}},    {150, 160, {0, 120, 120, 240}},
    {260, 160, {120, 120, 240, 240}}, {372, 160, {240, 120, 360, 240}},
    {150, 275, {0, 240, 120, 360}},   {260, 275, {120, 240, 240, 360}},
    {372, 275, {240, 240, 360, 360}},
};

}  // namespace

int CLayerDrawEffect075::Init(const std::vector<int>& flags) {
    card_.Load("system\\stamp\\parts02.png");
    stamps_.Load("system\\stamp\\parts01.png");
    // Draw uses an index into flags_ for kStamps as well, so the list must keep exactly nine
    // entries whatever length the caller passes. Refilling with 0 also clears the flags of an
    // earlier Init.
    flags_.assign(9, 0);
    for (std::size_t i = 0; i < flags.size() && i < flags_.size(); ++i) flags_[i] = flags[i];
    return 0;
}

void CLayerDrawEffect075::Draw(CRenderDevice& device) {
    // Scaled by 1.25 in x alone, the 512 x 480 card becomes 640 x 480 around the screen centre. It
    // is drawn before the stamps so that they lie on top.
    if (card_.IsLoaded())
        device.DrawTextureScale({320, 240}, card_, {0, 0, 512, 480}, {1.25f, 1}, {256, 240}, 255);
    if (!stamps_.IsLoaded()) return;
    for (std::size_t i = 0; i < flags_.size(); ++i)
        if (flags_[i] != 0)
            device.DrawTexture({kStamps[i].x, kStamps[i].y}, stamps_, kStamps[i].cell, {0, 0}, 255);
}
