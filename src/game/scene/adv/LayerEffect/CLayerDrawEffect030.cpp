// Effect 030.
#include "CLayerDrawEffect030.h"

using namespace QelSDK;

// Loops a twelve-picture animation: Update wraps the channel's elapsed count, and Draw turns its
// value into a sheet and a cell.
int CLayerDrawEffect030::Init() {
    sheets_[0].Load("adv\\effect\\030\\parts01.png");
    sheets_[1].Load("adv\\effect\\030\\parts02.png");
    channel_ = {0, 12, 26, 0};
    loops_ = 0;
    return 0;
}

void CLayerDrawEffect030::Update() {
    if (++channel_.elapsed >= 26) {
        channel_.elapsed = 0;
        ++loops_;
    }
}

void CLayerDrawEffect030::Draw(CRenderDevice& device) {
    const int frame = channel_.GetValue();
    // Twelve is the channel's end value, not a picture.
    if (frame < 0 || frame >= 12) return;
    const CTextuerImage& sheet = sheets_[frame / 6];
    if (!sheet.IsLoaded()) return;
    const int k = frame % 6;
    // Two columns by three rows: frame 11 is k = 5 on the second sheet, so left 256, top 340.
    const int left = (k % 2) * 256, top = (k / 2) * 170;
    device.DrawTexture3DScale({400, 270, 0}, sheet, {left, top, left + 256, top + 170}, {2, 2},
                              {128, 85, 0}, 255);
}
