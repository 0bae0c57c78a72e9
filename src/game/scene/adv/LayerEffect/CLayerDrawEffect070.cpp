// Effect 070.
#include "CLayerDrawEffect070.h"

#include "QelSDK/Auxiliary/QelRandom.h"

using namespace QelSDK;

int CLayerDrawEffect070::Init(int red, int green, int blue, int alpha, int n) {
    // Masked: 256 or -1 would spill into the neighbouring channels.
    auto byte = [](int v) { return static_cast<std::uint32_t>(v) & 0xFFu; };
    colour_ = (byte(alpha) << 24) | (byte(red) << 16) | (byte(green) << 8) | byte(blue);
    n_ = n;
    shown_ = 0;
    return 0;
}

void CLayerDrawEffect070::Update() {
    // A negative chance means every frame, as 0 does.
    shown_ = n_ <= 0 || RandOneIn(static_cast<unsigned>(n_)) ? 1 : 0;
}

void CLayerDrawEffect070::Draw(CRenderDevice& device) {
    if (!shown_) return;
    const COLOR32 c = COLOR32::FromARGB(colour_);
    device.DrawRectLTRB(RECTF{0, 0, 640, 480}, c, c, c, c);
}
