// Effect 020.
#include "CLayerDrawEffect020.h"

#include "LayerEffectKeys.h"

using namespace QelSDK;
using LayerEffect::SetKeys;

namespace {

// One cell of the sequence: its track, place in both modes, origin and
// scale (0: the float track's value).
struct Cell020 {
    int track;
    RECT cell;
    // The mirrored x is 640 minus the normal x, as in 24 and 616 or 580 and 60. Keep the pair in
    // step when moving a cell.
    D3DXVECTOR3 normal, mirrored, origin;
    float scale;
};

// A marker, not a size: Draw compares with it exactly and then takes the scale from grow_.
constexpr float kGrows = 0;
// The row order is the paint order. Track 7 has no row because it drives the flash.
const Cell020 kCells[] = {
    {0, {170, 170, 330, 290}, {320, 240, 0}, {320, 240, 0}, {80, 60, 0}, 4.01f},
    {1, {0, 0, 160, 120}, {320, 240, 0}, {320, 240, 0}, {80, 60, 0}, 4.01f},
    {2, {170, 340, 330, 510}, {24, 0, 0}, {616, 0, 0}, {18, 120, 0}, kGrows},
    {3, {170, 0, 330, 120}, {320, 240, 0}, {320, 240, 0}, {80, 60, 0}, 4.01f},
    {4, {340, 0, 500, 120}, {320, 240, 0}, {320, 240, 0}, {80, 60, 0}, 4.01f},
    {5, {0, 170, 160, 290}, {320, 240, 0}, {320, 240, 0}, {80, 60, 0}, 4.01f},
    {6, {0, 170, 160, 290}, {580, 477, 0}, {60, 477, 0}, {70, 58, 0}, 8.3007f},
};

}  // namespace

void CLayerDrawEffect020::Init(int mode) {
    panels_.Load("adv\\effect\\020\\parts01.png");
    frame_ = 0;
    mode_ = mode;
    SetKeys(tracks_[0], {{0, 3}, {255, 4}, {0, 12}});
    SetKeys(tracks_[1], {{0, 1}, {255, 2}, {255, 6}, {0, 4}});
    SetKeys(tracks_[2], {{0, 5}, {255, 2}, {0, 2}});
    SetKeys(tracks_[3], {{0, 5}, {255, 2}, {255, 4}, {0, 4}});
    SetKeys(tracks_[4], {{0, 7}, {255, 4}, {255, 4}, {0, 4}});
    SetKeys(tracks_[5], {{0, 11}, {255, 4}, {0, 2}});
    SetKeys(tracks_[6], {{0, 15}, {255, 2}, {0, 2}});
    SetKeys(tracks_[7], {{0, 5}, {204, 2}, {0, 6}});
    // The counts add up to 9, like track 2's 5 + 2 + 2, so the growth lasts as long as the cell it
    // scales.
    SetKeys(grow_, {{5.5739f, 5}, {7.1378f, 4}});
}

void CLayerDrawEffect020::Update() {
    for (CByteKeyTrack& t : tracks_) t.Step();
    grow_.Step();
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect020::Draw(CRenderDevice& device) {
    device.SetBlendMode(1);
    // The test covers the cells alone, so an unknown mode or a missing sheet still leaves the
    // flash below.
    if ((mode_ == 0 || mode_ == 1) && panels_.IsLoaded()) {
        for (const Cell020& c : kCells) {
            const std::uint8_t a = tracks_[c.track].GetValue();
            if (a == 0) continue;
            const float s = c.scale == kGrows ? grow_.GetValue() : c.scale;
            // Mode 1 turns the cell by pi about the y axis, which negates x around the origin and
            // so flips it left to right. The origin is in sheet coordinates and serves both modes;
            // only the position has to change.
            if (mode_ == 0)
                device.DrawTexture3DScale(c.normal, panels_, c.cell, {s, s}, c.origin, a);
            else
                device.DrawTexture3DRotateScale(c.mirrored, panels_, c.cell, {s, s}, 3.1415927f,
                                                {0, 1, 0}, c.origin, a);
        }
    }
    device.SetBlendMode(0);
    if (const std::uint8_t a = tracks_[7].GetValue(); a != 0) LayerEffect::DrawFlash(device, a);
}
