#pragma once
// Effect 063: a flickering noise picture over the screen. Every frame shows
// another 640 x 480 window of the 1024 x 1024 picture, its opacity moving
// from one value to another. Init (from, to, frames).

#include <cstdint>

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect063 : public CLayerDrawEffectBase {
public:
    // The opacity runs from -> to over the frames; 0 or fewer frames show
    // `to` at once. Frames above 255 take the whole fade.
    int Init(std::uint8_t from, std::uint8_t to, int frames);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    std::uint8_t GetOpacity() const { return opacity_.GetValue(); }
    int GetWindowX() const { return x0_; }
    int GetWindowY() const { return y0_; }

private:
    QelSDK::CTextuerImage noise_;
    QelSDK::CLinearValue<unsigned char> opacity_;
    int x0_ = 0, y0_ = 0;
};
