// Effect 069.
#include "CLayerDrawEffect069.h"

#include "LayerEffectKeys.h"

using namespace QelSDK;

namespace {

// Two frames for each of the 23 positions in kShake. GetIndex has 23 and 46 written into it, so a
// change to the table's length or to this count must be made there too.
constexpr int kCountFrames = 46;
const D3DXVECTOR3 kShake[23] = {
    {320, 240, 0}, {339, 229, 0}, {323, 250, 0}, {310, 250, 0}, {326, 260, 0}, {342, 239, 0},
    {301, 244, 0}, {336, 221, 0}, {323, 243, 0}, {344, 227, 0}, {323, 245, 0}, {324, 220, 0},
    {297, 245, 0}, {338, 223, 0}, {325, 236, 0}, {338, 223, 0}, {317, 231, 0}, {329, 244, 0},
    {336, 225, 0}, {317, 240, 0}, {315, 241, 0}, {334, 224, 0}, {320, 242, 0},
};

}  // namespace

// Loads both pictures and restarts the count; the whole motion follows from that count, with no
// random part.
int CLayerDrawEffect069::Init() {
    first_.Load("adv\\event\\07\\07_329_56.bmp");
    second_.Load("adv\\event\\07\\07_329_58.bmp");
    count_ = 0;
    cycles_ = 0;
    return 0;
}

void CLayerDrawEffect069::Update() {
    if (++count_ >= kCountFrames) {
        count_ = 0;
        LayerEffect::CountFrame(cycles_);
    }
}

void CLayerDrawEffect069::Draw(CRenderDevice& device) {
    const int i = GetIndex();
    // The step before, wrapping from 0 to 22. At count 7 the first picture uses entry 3 and the
    // second entry 2.
    const int j = i == 0 ? 22 : i - 1;
    const RECT cell{0, 0, 512, 480};
    if (first_.IsLoaded())
        device.DrawTexture3DScale(kShake[i], first_, cell, {1.375f, 1.1f}, {256, 240, 0}, 255);
    if (second_.IsLoaded())
        device.DrawTexture3DScale(kShake[j], second_, cell, {1.375f, 1.1f}, {256, 240, 0}, 204);
}
