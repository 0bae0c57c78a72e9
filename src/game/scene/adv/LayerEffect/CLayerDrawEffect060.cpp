// Effect 060.
#include "CLayerDrawEffect060.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"

using namespace QelSDK;

// Init loads one fog picture and starts a linear scroll, Update wraps it, and Draw places two
// copies from the same scroll value.
int CLayerDrawEffect060::Init(int colour, std::uint8_t opacity) {
    if (colour == 0)
        fog_.Load("adv\\effect\\060\\kiri001.png");
    else if (colour == 1)
        fog_.Load("adv\\effect\\060\\kiri002.png");
    else
        AssertReport(QEL_HERE, true, SJIS("霧の色の指定が不明です %d"), colour);
    // The band starts part-way along its drift, not at x = 0.
    scroll_ = {0.0f, -1280.0f, 3400, 1920};
    cycles_ = 0;
    opacity_ = opacity;
    return 0;
}

void CLayerDrawEffect060::Update() {
    if (++scroll_.elapsed >= scroll_.frames) {
        scroll_.elapsed = 0;
        ++cycles_;
    }
}

void CLayerDrawEffect060::Draw(CRenderDevice& device) {
    if (!fog_.IsLoaded()) return;
    const float s = scroll_.GetValue();
    // Each copy is 256 x 5 = 1280 wide, anchored at its left edge. The scroll starts at about -723
    // and stays above -1280, so the pair always reaches beyond x = 1280 and no gap shows on the
    // right.
    for (float x : {s, s + 1280.0f})
        device.DrawTexture3DScale({x, 240, 0}, fog_, RECT{0, 0, 256, 256}, {5.0f, 1.88f},
                                  {0, 128, 0}, opacity_);
}
