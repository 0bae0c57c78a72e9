// Effect 072.
#include "CLayerDrawEffect072.h"

#include "LayerEffectKeys.h"

using namespace QelSDK;

namespace {
// The percents are taken as their low bytes (up to 255, held to 100).
unsigned char LowBytePercent(int percent) {
    // The cast wraps before the hold: 300 becomes 44 and gives alpha 112, while -1 becomes 255, is
    // held to 100 and gives 255.
    return LayerEffect::PercentAlpha(static_cast<std::uint8_t>(percent));
}
}  // namespace

int CLayerDrawEffect072::Init(int red, int green, int blue, int a, int b, int frames) {
    red_ = static_cast<std::uint8_t>(red);
    green_ = static_cast<std::uint8_t>(green);
    blue_ = static_cast<std::uint8_t>(blue);
    // The fade starts at level a with elapsed 0, so a is the level shown before the first Update.
    fade_ = {LowBytePercent(a), LowBytePercent(b), frames, 0};
    return 0;
}

void CLayerDrawEffect072::Update() { LayerEffect::StepPingPong(fade_); }

void CLayerDrawEffect072::Draw(CRenderDevice& device) {
    // The channels are passed blue first and red third, unlike the red, green, blue order of Init.
    const COLOR32 c(blue_, green_, red_, fade_.GetValue());
    device.DrawRectLTRB(RECTF{0, 0, 640, 480}, c, c, c, c);
}
