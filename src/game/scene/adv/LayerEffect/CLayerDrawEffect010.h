#pragma once
// Effect 010: eight picture strips at the right of the screen that fade
// in and out, each on its own rhythm, for as long as the layer lives.

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect010 : public CLayerDrawEffectBase {
public:
    struct Strip {
        int x, y, z;
        float scaleX, scaleY;
        int cellKind;
        int state;          // 1 fading out, 2 fading in
        const int* rhythm;  // frames per fade, ends at 0
        int index;
        QelSDK::CLinearValue<unsigned char> fade;
        float tilt;  // radians
    };

    void Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const Strip& GetStrip(int i) const { return strips_[i]; }

private:
    QelSDK::CTextuerImage texture_;
    Strip strips_[8] = {};
};
