#pragma once
// Effect 070: a full-screen colour shown at random, with a chance of one
// in n each frame (every frame for n = 0 or 1). Never ends.

#include <cstdint>

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect070 : public CLayerDrawEffectBase {
public:
    // Each channel is taken as its low byte.
    int Init(int red, int green, int blue, int alpha, int n);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    std::uint32_t GetColour() const { return colour_; }
    bool IsShown() const { return shown_ != 0; }

private:
    std::uint32_t colour_ = 0;  // ARGB
    int n_ = 0;
    std::uint8_t shown_ = 0;
};
