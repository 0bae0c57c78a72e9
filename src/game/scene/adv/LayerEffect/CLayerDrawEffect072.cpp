// Effect 072.
#include "CLayerDrawEffect072.h"

#include <algorithm>

#include "LayerEffectKeys.h"

using namespace QelSDK;

namespace {
// The low byte of a percent as an alpha; above 100 it would overflow.
unsigned char PercentAlpha(int percent) {
    const int low = std::min(static_cast<int>(static_cast<std::uint8_t>(percent)), 100);
    return static_cast<unsigned char>(low * 255 / 100);
}
}  // namespace

int CLayerDrawEffect072::Init(int red, int green, int blue, int a, int b, int frames) {
    red_ = static_cast<std::uint8_t>(red);
    green_ = static_cast<std::uint8_t>(green);
    blue_ = static_cast<std::uint8_t>(blue);
    fade_ = {PercentAlpha(a), PercentAlpha(b), frames, 0};
    return 0;
}

void CLayerDrawEffect072::Update() { LayerEffect::StepPingPong(fade_); }

void CLayerDrawEffect072::Draw(CRenderDevice& device) {
    const COLOR32 c(blue_, green_, red_, fade_.GetValue());
    device.DrawRectLTRB(RECTF{0, 0, 640, 480}, c, c, c, c);
}
