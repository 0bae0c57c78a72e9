// Effect 026.
#include "CLayerDrawEffect026.h"

#include <cstdio>

#include "LayerEffectKeys.h"

using namespace QelSDK;
using Key = CByteKeyTrack::Key;

namespace {

// The keys of the five cells and the flash for one rhythm (a).
struct Rhythm {
    // Rows 0 to 4 belong to the cells and row 5 to the flash. A row with only two keys leaves its
    // third zeroed, so counts must say how many are real.
    Key keys[6][3];
    int counts[6];
};
// The frames before a row's 255 set its turn. In rhythm 0 cell 3 peaks after 2 frames, cell 2
// after 2 + 2 = 4, then cells 4, 1 and 0 after 6, 8 and 10; rhythms 1 and 2 run from cell 4 down
// to cell 0.
const Rhythm kRhythms[3] = {
    {{{{0, 8}, {255, 2}, {0, 10}},
      {{0, 6}, {255, 2}, {0, 6}},
      {{0, 2}, {255, 2}, {0, 2}},
      {{255, 2}, {0, 2}},
      {{0, 4}, {255, 2}, {0, 4}},
      {{0, 4}, {255, 2}, {0, 4}}},
     {3, 3, 3, 2, 3, 3}},
    {{{{0, 10}, {255, 2}, {0, 10}},
      {{0, 8}, {255, 2}, {0, 6}},
      {{0, 4}, {255, 2}, {0, 6}},
      {{0, 2}, {255, 2}, {0, 2}},
      {{255, 2}, {0, 2}},
      {{0, 6}, {255, 2}, {0, 4}}},
     {3, 3, 3, 3, 2, 3}},
    {{{{0, 10}, {255, 2}, {0, 10}},
      {{0, 8}, {255, 2}, {0, 6}},
      {{0, 4}, {255, 2}, {0, 6}},
      {{0, 2}, {255, 2}, {0, 2}},
      {{255, 2}, {0, 2}},
      {{0, 4}, {255, 4}, {0, 4}}},
     {3, 3, 3, 3, 2, 3}},
};

const RECT kCells[5] = {{0, 0, 227, 170},
                        {230, 0, 457, 170},
                        {0, 171, 227, 341},
                        {230, 171, 457, 341},
                        {0, 342, 227, 512}};

}  // namespace

int CLayerDrawEffect026::Init(int a, int b, int m) {
    char path[64];
    // Both numbers are joined without a separator, so a = 1, b = 2 gives parts12.png. Even two
    // 11-character ints make a 46-character path, which fits the buffer.
    std::snprintf(path, sizeof path, "adv\\effect\\026\\parts%d%d.png", a, b);
    picture_.Load(path);
    // Cells and flash are emptied before the range test, so a repeated Init neither piles up cells
    // nor keeps an old flash when a has no rhythm.
    cells_.clear();
    flash_ = CByteKeyTrack();
    if (a >= 0 && a <= 2) {
        const Rhythm& r = kRhythms[a];
        for (int i = 0; i < 5; ++i) {
            cells_.push_back({kCells[i], {}});
            cells_.back().alpha.SetKeys(r.keys[i], r.counts[i]);
        }
        flash_.SetKeys(r.keys[5], r.counts[5]);
    }
    blend_ = m;
    unused_ = 0;
    return 0;
}

void CLayerDrawEffect026::Update() {
    for (Cell& c : cells_) c.alpha.Step();
    flash_.Step();
}

void CLayerDrawEffect026::Draw(CRenderDevice& device) {
    if (blend_ == 0 || blend_ == 1) device.SetBlendMode(blend_);
    for (const Cell& c : cells_) {
        const std::uint8_t a = c.alpha.GetValue();
        // All cells share one place, and the two scales stretch 227 by 170 to 640 by 480, so each
        // one fills the screen while it shows.
        if (a != 0 && picture_.IsLoaded())
            device.DrawTexture3DScale({0, 480, 0}, picture_, c.cell, {2.819383f, 2.8235295f},
                                      {0, 0, 0}, a);
    }
    if (const std::uint8_t w = flash_.GetValue(); w != 0) LayerEffect::DrawFlash(device, w);
}
