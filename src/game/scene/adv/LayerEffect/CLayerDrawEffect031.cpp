// Effect 031.
#include "CLayerDrawEffect031.h"

#include "LayerEffectKeys.h"

using namespace QelSDK;

namespace {

// Plays a fixed table of cells once, like a flip-book. Init loads three sheets and resets the
// counter, Update advances it, and Draw derives the row from it, so the counter is the only state
// that changes.
struct Row031 {
    int sheet;  // -1: a blank row
    float scale;
    RECT cell;
};
// Cells of 256 by 159 carry scale 2 and those of 512 by 318 scale 1, so every picture comes out
// the same size. Rows 7 to 9 and 14 are blank, which hides frames 14 to 19 and 28 to 29.
const Row031 kRows[23] = {
    {0, 2, {0, 0, 256, 159}},      {0, 1, {0, 318, 512, 636}},   {0, 1, {512, 318, 1024, 636}},
    {0, 1, {0, 636, 512, 954}},    {0, 2, {256, 0, 512, 159}},   {0, 2, {512, 0, 768, 159}},
    {0, 2, {768, 0, 1024, 159}},   {-1, 0, {}},                  {-1, 0, {}},
    {-1, 0, {}},                   {0, 2, {0, 159, 256, 318}},   {0, 2, {256, 159, 512, 318}},
    {0, 2, {512, 159, 768, 318}},  {0, 2, {768, 159, 1024, 318}}, {-1, 0, {}},
    {1, 2, {0, 0, 256, 159}},      {1, 2, {256, 0, 512, 159}},   {1, 2, {0, 159, 256, 318}},
    {1, 2, {256, 159, 512, 318}},  {0, 1, {512, 636, 1024, 954}}, {2, 1, {0, 0, 512, 318}},
    {1, 2, {0, 318, 256, 477}},    {1, 2, {256, 318, 512, 477}},
};

}  // namespace

int CLayerDrawEffect031::Init() {
    sheets_[0].Load("adv\\effect\\031\\parts01.png");
    sheets_[1].Load("adv\\effect\\031\\parts02.png");
    sheets_[2].Load("adv\\effect\\031\\parts03.png");
    frame_ = 0;
    return 0;
}

void CLayerDrawEffect031::Update() { LayerEffect::CountFrame(frame_); }

void CLayerDrawEffect031::Draw(CRenderDevice& device) {
    // Frames 0 and 1 give row 0, and frame 45 gives row 22, the last. The range test must come
    // before the table is read, and the sheet test before -1 could index the sheets.
    const int row = frame_ / 2;
    if (row < 0 || row >= 23 || kRows[row].sheet < 0) return;
    const Row031& r = kRows[row];
    const CTextuerImage& sheet = sheets_[r.sheet];
    if (!sheet.IsLoaded()) return;
    const D3DXVECTOR3 origin{static_cast<float>((r.cell.right - r.cell.left) / 2),
                             static_cast<float>((r.cell.bottom - r.cell.top) / 2), 0};
    device.DrawTexture3DScale({295, 190, 0}, sheet, r.cell, {r.scale, r.scale}, origin, 255);
}
