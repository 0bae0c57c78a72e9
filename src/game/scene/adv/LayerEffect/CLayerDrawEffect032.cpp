// Effect 032.
#include "CLayerDrawEffect032.h"

using namespace QelSDK;

// Flies two slanted bars in over a still picture. Init sets four straight-line moves of nine
// frames, Update steps them, and Draw puts the bars on top.
int CLayerDrawEffect032::Init() {
    picture_.Load("adv\\effect\\032\\parts01.png");
    ax_ = {520, 340, 9, 0};
    ay_ = {380, 235, 9, 0};
    bx_ = {110, 320, 9, 0};
    by_ = {62, 222, 9, 0};
    return 0;
}

void CLayerDrawEffect032::Update() {
    for (CLinearValue<float>* v : {&ax_, &ay_, &bx_, &by_}) v->Step();
}

void CLayerDrawEffect032::Draw(CRenderDevice& device) {
    if (!picture_.IsLoaded()) return;
    device.DrawTexture3DScale({320, 240, 0}, picture_, {0, 0, 256, 192}, {5.02f, 5.02f},
                              {128, 96, 0}, 255);
    // 0.66322511 radians is 38 degrees, close to the line of flight. This bar is held by its left
    // end and the next by its right end, so their inner ends come to rest near the screen's
    // centre.
    device.DrawTexture3DRotateScale({ax_.GetValue(), ay_.GetValue(), 0}, picture_,
                                    {0, 193, 256, 225}, {1.265625f, 1}, 0.66322511f, {0, 0, 1},
                                    {0, 15, 0}, 255);
    device.DrawTexture3DRotateScale({bx_.GetValue(), by_.GetValue(), 0}, picture_,
                                    {0, 224, 96, 255}, {1, 1}, 0.66322511f, {0, 0, 1}, {96, 11, 0},
                                    255);
}
