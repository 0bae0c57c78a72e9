#pragma once
// Effect 060: a wide fog band drifting slowly to the left, endlessly. Two
// copies of the fog picture, 1280 pixels wide each, side by side, move
// 1280 pixels in 3400 frames and jump back. Init (colour 0 or 1,
// opacity).

#include <cstdint>

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect060 : public CLayerDrawEffectBase {
public:
    // Colour 0 is "kiri001.png", 1 "kiri002.png"; another is reported and
    // loads nothing (the scroll still runs, nothing is drawn).
    int Init(int colour, std::uint8_t opacity);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    float GetScroll() const { return scroll_.GetValue(); }
    int GetCycles() const { return cycles_; }

private:
    QelSDK::CTextuerImage fog_;
    QelSDK::CLinearValue<float> scroll_;
    int cycles_ = 0;
    std::uint8_t opacity_ = 255;
};
