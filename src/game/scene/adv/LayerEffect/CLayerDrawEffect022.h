#pragma once
// Effect 022: up to three sword-tip strikes flying across the screen with
// after-images. Init (strike set 0-3, colour 0-1); a set outside 0-3
// starts no strike, a colour outside 0-1 is reported and loads nothing.

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect022 : public CLayerDrawEffectBase {
public:
    struct Strike {
        float angle = 0;
        QelSDK::CLinearValue<float> offsetX, offsetY, x, y;
        CFloatKeyTrack size;
        float afterScaleX = 31.245f, afterScaleY = 3.599f;
        float mainScaleX = 20.914f, mainScaleY = 3.0f;
        const std::uint8_t* afterAlphas = nullptr;
        int afterLength = 0;
        int start = -1;  // -1: never
    };

    int Init(int set, int colour);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const Strike& GetStrike(int i) const { return strikes_[i]; }
    int GetFrame() const { return frame_; }

private:
    QelSDK::CTextuerImage tip_;
    Strike strikes_[3];
    int frame_ = 0;
};
