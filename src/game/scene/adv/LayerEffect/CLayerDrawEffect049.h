#pragma once
// Effect 049: a shaking 26-step background sequence with black and white
// flash frames, three figures that grow and fly, a glow, then a white
// screen that stays from frame 52 on.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"
#include "LayerEffectKeys.h"

class CLayerDrawEffect049 : public CLayerDrawEffectBase {
public:
    struct Figure {
        CIntKeyTrack frame;
        CFloatKeyTrack y, width, height;
        CByteKeyTrack alpha;
        QelSDK::D3DXVECTOR3 origin;
    };

    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const Figure& GetFigure(int i) const { return figures_[i]; }
    int GetFrame() const { return frame_; }

private:
    QelSDK::CTextuerImage backgrounds_[2], figureSheets_[2], glow_;
    int frame_ = 0;
    QelSDK::CLinearValue<unsigned char> glowFade_;
    LayerEffect::Shake shake_;
    Figure figures_[3];
};
