#pragma once
// Effect 014: five full-screen picture cells flashing in turn, additive,
// then a white flash. Direction 1 mirrors the picture (any other value is
// direction 0); colour 0 or 1 picks the picture, any other colour is
// reported and leaves the effect without one, its flash still running.
// Made without Init (three or more arguments) it has no picture either.

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect014 : public CLayerDrawEffectBase {
public:
    void Init(int direction, int colour);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage picture_;
    int frame_ = 0;
    int direction_ = 0;
};
