#pragma once
// Effect 072: a full-screen colour whose alpha swings between two levels
// on a ping-pong fade. Never ends.

#include <cstdint>

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect072 : public CLayerDrawEffectBase {
public:
    // a and b are percents (their low bytes, at most 100); frames each way
    // (0 or negative: the levels alternate every frame).
    int Init(int red, int green, int blue, int a, int b, int frames);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const QelSDK::CLinearValue<unsigned char>& GetFade() const { return fade_; }

private:
    std::uint8_t red_ = 0, green_ = 0, blue_ = 0;
    QelSDK::CLinearValue<unsigned char> fade_;
};
