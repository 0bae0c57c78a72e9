#pragma once
// Effect 074: a full-screen event picture with a second one blinking over
// it on a ten-frame alpha table. Variant 0 or 1; another loads nothing.

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect074 : public CLayerDrawEffectBase {
public:
    int Init(int variant);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    // Picture B's alpha in the next Draw.
    int GetBlinkAlpha() const;

private:
    QelSDK::CTextuerImage a_, b_;
    int counter_ = 0;
};
