#pragma once
// Effect 076: one picture rising in a loop as two copies half a cycle
// apart, one fading in while the other fades out. Variant 0 or 1; another
// makes nothing.

#include <vector>

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect076 : public CLayerDrawEffectBase {
public:
    struct Scroller {
        QelSDK::CTextuerImage picture;
        QelSDK::CLinearValue<unsigned char> alpha;
        QelSDK::CLinearValue<float> y;
        int loops = 0;
        float x = 0;
    };

    int Init(int variant);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const std::vector<Scroller>& GetScrollers() const { return scrollers_; }

private:
    std::vector<Scroller> scrollers_;
};
