#pragma once
// Effect 059: a background with a slowly turning, pulsing light ring drawn
// over it twice (over each of two backgrounds), and a mask by kind on top.
// Init (kind 0-3, x, y). It never ends.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect059 : public CLayerDrawEffectBase {
public:
    // Kind 0 day, 1 night, 2 night upside down, 3 night with the dragon;
    // another is reported and has no mask (the rest is drawn).
    int Init(int kind, int x, int y);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    float GetTurn() const { return turn_.GetValue(); }
    int GetCycles() const { return cycles_; }
    float GetSize() const { return size_.GetValue(); }
    unsigned char GetRingAlpha() const { return alpha_.GetValue(); }

private:
    void DrawBackground(QelSDK::CRenderDevice& device, const QelSDK::CTextuerImage& picture);
    void DrawRing(QelSDK::CRenderDevice& device);

    QelSDK::CTextuerImage background_, background2_, gradient_, mask_;
    float x_ = 320, y_ = 240;
    int kind_ = 0;
    QelSDK::CLinearValue<float> turn_;
    int cycles_ = 0;
    CFloatKeyTrack size_;
    CByteKeyTrack alpha_;
};
