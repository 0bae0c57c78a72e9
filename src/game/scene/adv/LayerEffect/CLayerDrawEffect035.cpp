// Effect 035.
#include "CLayerDrawEffect035.h"

#include "LayerEffectKeys.h"
#include "QelSDK/Auxiliary/QelDebug.h"

using namespace QelSDK;
using Key = CByteKeyTrack::Key;

namespace {

// Draws eight cells of two pictures over one another at the same screen position, each under its
// own alpha track, then darkens the screen. Init turns the fixed table into panels_ and sets the
// separate fade track, Update advances these tracks one step per call, and Draw only reads them.
// Table order is draw order, so a later panel covers an earlier one.
struct PanelRow {
    int texture;
    RECT cell;
    Key keys[4];
    // Rows with three keys leave the fourth zero-filled, so SetKeys needs this count to know where
    // to stop.
    int count;
};
const PanelRow kPanels[8] = {
    {0, {0, 0, 256, 192}, {{255, 2}, {255, 6}, {0, 16}}, 3},
    {0, {256, 0, 512, 192}, {{0, 8}, {255, 4}, {255, 12}, {0, 10}}, 4},
    {0, {0, 256, 256, 448}, {{0, 16}, {255, 4}, {255, 12}, {0, 10}}, 4},
    {0, {256, 256, 512, 448}, {{0, 26}, {255, 4}, {255, 14}, {0, 16}}, 4},
    {1, {0, 0, 256, 192}, {{255, 2}, {255, 8}, {0, 4}}, 3},
    {1, {256, 0, 512, 192}, {{255, 2}, {255, 8}, {0, 4}}, 3},
    {1, {0, 256, 256, 448}, {{0, 12}, {255, 4}, {255, 8}, {0, 4}}, 4},
    {1, {256, 256, 512, 448}, {{0, 22}, {255, 4}, {255, 8}, {0, 4}}, 4},
};

}  // namespace

int CLayerDrawEffect035::Init(int set, int facing) {
    if (set == 0) {
        textures_[0].Load("adv\\effect\\035\\parts01.png");
        textures_[1].Load("adv\\effect\\035\\parts02.png");
    } else if (set == 1) {
        textures_[0].Load("adv\\effect\\035\\parts11.png");
        textures_[1].Load("adv\\effect\\035\\parts12.png");
    } else {
        AssertReport(QEL_HERE, true, SJIS("想定されていない番号です Effect 35 %d"), set);
    }
    // Without this, a second Init would append eight more panels.
    panels_.clear();
    for (const PanelRow& r : kPanels) {
        panels_.push_back({r.cell, {}, r.texture});
        panels_.back().alpha.SetKeys(r.keys, r.count);
    }
    LayerEffect::SetKeys(fade_, {{0, 34}, {255, 24}, {255, 10}, {0, 0}});
    facing_ = facing == 1 ? 1 : 0;
    return 0;
}

void CLayerDrawEffect035::Update() {
    for (Panel& p : panels_) p.alpha.Step();
    fade_.Step();
}

void CLayerDrawEffect035::Draw(CRenderDevice& device) {
    // A 256 x 192 cell times 2.5 gives 640 x 480; a negative x scale mirrors it about its centre,
    // 128, 96.
    const D3DXVECTOR2 scale{facing_ == 1 ? -2.5f : 2.5f, 2.5f};
    for (const Panel& p : panels_) {
        const std::uint8_t a = p.alpha.GetValue();
        const CTextuerImage& t = textures_[p.texture];
        if (a != 0 && t.IsLoaded())
            device.DrawTexture3DScale({320, 240, 0}, t, p.cell, scale, {128, 96, 0}, a);
    }
    if (const std::uint8_t a = fade_.GetValue(); a != 0) {
        const COLOR32 black(0, 0, 0, a);
        device.DrawRectLTRB(RECTF{0, 0, 640, 480}, black, black, black, black);
    }
}
