// Effect 017.
#include "CLayerDrawEffect017.h"

#include <climits>

#include "QelSDK/Auxiliary/QelText.h"

using namespace QelSDK;

// Slides and zooms a picture over a white right half, swells a gradient around one corner and ends
// every draw with a strobe. Init sets the linear ramps, Update steps them along with the frame
// counter, and Draw only reads them.
void CLayerDrawEffect017::Init() {
    picture_.Load("adv\\event\\01\\01_012_02.bmp");
    gradient_.Load(SJIS("adv\\effect\\汎用青Oグラデ.png"));
    frame_ = 0;
    glowX_ = glowY_ = {1.0f, 8.891f, 100, 0};
    pictureScaleX_ = pictureScaleY_ = {1.0f, 1.23f, 120, 0};
    pictureX_ = {640.0f, 578.0f, 120, 0};
}

void CLayerDrawEffect017::Update() {
    for (CLinearValue<float>* v : {&glowX_, &glowY_, &pictureScaleX_, &pictureScaleY_, &pictureX_})
        v->Step();
    // Stopping at INT_MAX avoids an overflow that could give Draw's frame_ % 4 a negative index.
    if (frame_ < INT_MAX) ++frame_;
}

void CLayerDrawEffect017::Draw(CRenderDevice& device) {
    device.SetBlendMode(0);
    const COLOR32 white = COLOR32::White(255);
    device.DrawRectLTRB(RECTF{320, 0, 640, 480}, white, white, white, white);
    // The origin pins the picture's corner, so after 120 steps it is 640 * 1.23 = 787 wide with
    // its right edge at 578, and white still shows from there to 640.
    if (picture_.IsLoaded())
        device.DrawTexture3DScale({pictureX_.GetValue(), 0, 0}, picture_, RECT{0, 0, 640, 480},
                                  {pictureScaleX_.GetValue(), pictureScaleY_.GetValue()},
                                  {640, 480, 0}, 255);
    device.SetBlendMode(1);
    if (gradient_.IsLoaded())
        device.DrawTexture3DScale({640, 0, 0}, gradient_, RECT{0, 0, 256, 256},
                                  {glowX_.GetValue(), glowY_.GetValue()}, {128, 128, 0}, 255);
    device.SetBlendMode(0);
    constexpr std::uint8_t kStrobe[4] = {0, 128, 255, 128};
    LayerEffect::DrawFlash(device, kStrobe[frame_ % 4]);
}
