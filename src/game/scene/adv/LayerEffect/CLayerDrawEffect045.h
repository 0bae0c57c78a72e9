#pragma once
// Effect 045: three slashes playing a six-frame animation for a duration.
// Init (pattern 0-5, duration; 0 is the pattern's default, 10 for
// patterns 2-4 and 20 otherwise). Other patterns draw nothing.

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect045 : public CLayerDrawEffectBase {
public:
    int Init(int pattern, int duration);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const QelSDK::CLinearValue<int>& GetChannel() const { return channel_; }

private:
    QelSDK::CTextuerImage slashes_;
    int pattern_ = 0;
    QelSDK::CLinearValue<int> channel_;
};
